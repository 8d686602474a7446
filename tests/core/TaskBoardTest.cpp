// Several tasks side by side on the board, with the scheduler's fakes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "TaskBoard.h"
#include "TaskTexts.h"
#include "Utf.h"
#include "fakes/FakeTaskServices.h"

namespace {

constexpr Milliseconds Second = 1000, Minute = 60 * Second, Hour = 60 * Minute;

TDateTime At(int hour, int minute, int second = 0, int days = 0) {
  return EncodeDateTime(2026, 12, 15, hour, minute, second, 0) + days;
}

// The named tasks kept in memory, by name without regard to ASCII case.
class MemoryShelf : public NamedTaskShelf {
 public:
  std::vector<NamedTask> Load(std::vector<std::u16string>& errors) override {
    errors = loadErrors;
    std::vector<NamedTask> tasks;
    for (const auto& [key, task] : kept) tasks.push_back(task);
    return tasks;
  }
  void Save(const NamedTask& task) override { kept[FoldedAscii(task.name)] = task; }
  void Remove(std::u16string_view name) override { kept.erase(FoldedAscii(name)); }

  std::map<std::u16string, NamedTask> kept;
  std::vector<std::u16string> loadErrors;
};

Task ClockTask(TDateTime at, std::int32_t action, WeekDays days = 0) {
  return {.trigger = TriggerKind::ClockTime, .clockTime = at, .action = action, .days = days};
}

class TaskBoardTest : public ::testing::Test, protected FakeTaskServices {
 protected:
  // Ticks as the timer would, each when the last one asked for it, for
  // `span` of real time; returns how often the timer woke.
  int RunFor(Milliseconds span) {
    int wakes = 0;
    while (display.timerRunning && span >= display.nextTick - sinceTick) {
      const Milliseconds step = display.nextTick - sinceTick;
      span -= step;
      clock.Pass(step);
      sinceTick = 0;
      ++wakes;
      board->Tick();
    }
    clock.Pass(span);
    sinceTick += span;
    return wakes;
  }

  void Start(const std::u16string& name, const Task& chosen) {
    if (name.empty()) {
      (void)board->Unnamed().StartTask(chosen);
    } else {
      ASSERT_TRUE(board->StartNamed(name, chosen));
    }
    board->WMTaskStart();
    sinceTick = 0;
  }

  // A restart: the record and the shelf as they were left.
  void Restart() {
    TShutData loaded;
    loaded.LoadSetting(registry);
    task = loaded;
    board = std::make_unique<TaskBoard>(task, Services(), shelf);
    (void)board->Unnamed().ResumeTask(true);
    board->LoadNamed();
    board->WMTaskStart();
    sinceTick = 0;
  }

  std::vector<std::string> Actions() const {
    std::vector<std::string> done;
    for (const std::string& entry : log) {
      for (const char* action : {"shutdown", "reboot", "sleep", "monitor off", "hibernate", "log off", "lock"}) {
        if (entry == std::string("power ") + action) done.push_back(action);
      }
    }
    return done;
  }

  Milliseconds sinceTick = 0;  // since the timer was last set
  MemoryShelf shelf;
  std::unique_ptr<TaskBoard> board = std::make_unique<TaskBoard>(task, Services(), shelf);
};

TEST_F(TaskBoardTest, TheUnnamedTaskAloneShowsAndDoesWhatItsSchedulerAloneWould) {
  const auto run = [](bool onBoard) {
    struct WithShelf : FakeTaskServices {
      MemoryShelf shelf;
    } fakes;
    fakes.clock.PassTo(At(21, 59, 50));
    TaskBoard side(fakes.task, fakes.Services(), fakes.shelf);
    TaskScheduler alone(fakes.task, fakes.Services());
    TaskScheduler& scheduler = onBoard ? side.Unnamed() : alone;
    (void)scheduler.StartTask(ClockTask(At(22, 0), actReboot, AllWeekDays));
    onBoard ? side.WMTaskStart() : scheduler.WMTaskStart();
    std::vector<unsigned> ticks;
    for (int i = 0; i < 15 && fakes.display.timerRunning; ++i) {
      ticks.push_back(fakes.display.nextTick);
      fakes.clock.Pass(fakes.display.nextTick);
      onBoard ? side.Tick() : scheduler.TaskTick();
    }
    return std::tuple(fakes.log, ticks, fakes.display.view, fakes.power.awakeCalls);
  };
  EXPECT_EQ(run(true), run(false));
}

TEST_F(TaskBoardTest, TheNextTaskLeadsAndTheNextTakesOverOnceItFired) {
  clock.PassTo(At(21, 0));
  Start(u"School nights", ClockTask(At(22, 0), actShutdown, Workdays));
  Start(u"Screen", ClockTask(At(21, 30), actMonitorOff));
  Start(u"", ClockTask(At(23, 30), actSleep, AllWeekDays));
  EXPECT_EQ(board->ArmedCount(), 3u);
  EXPECT_EQ(&board->Leader(), board->Find(u"screen"));
  RunFor(Second);
  EXPECT_EQ(display.view.hint, u"离【关闭显示器】还剩：0:29:59（Screen，另有 2 个任务）");
  EXPECT_EQ(board->Describe(), u"Screen：今天 21:30:00 关闭显示器，还剩 0:29:59。另有 2 个任务。");

  RunFor(30 * Minute);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"monitor off"}));
  EXPECT_EQ(board->ArmedCount(), 2u);
  EXPECT_EQ(&board->Leader(), board->Find(u"School nights"));
  RunFor(2 * Second);
  EXPECT_EQ(display.view.hint, u"离【关机】还剩：0:29:57（School nights，工作日，另有 1 个任务）");

  RunFor(30 * Minute);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"monitor off", "shutdown"}));
  EXPECT_TRUE(board->Find(u"School nights")->Armed()) << "a repeating task goes on to its next day";
  EXPECT_EQ(&board->Leader(), &board->Unnamed()) << "23:30 today comes before 22:00 tomorrow";
}

TEST_F(TaskBoardTest, SixteenTasksWakeTheTimerAsOftenAsOne) {
  clock.PassTo(At(12, 0));
  for (int i = 0; i < 16; ++i) {
    const std::u16string name = u"task " + FromUtf8(std::to_string(i));
    Start(name, ClockTask(At(13, i, 7 * i % 60), actMonitorOff));
  }
  EXPECT_EQ(board->ArmedCount(), 16u);
  const int wakes = RunFor(20 * Second);
  EXPECT_GE(wakes, 19);
  EXPECT_LE(wakes, 21) << "one wake a second, not one per task";
  EXPECT_FALSE(board->StartNamed(u"the seventeenth", ClockTask(At(14, 0), actSleep)));
  EXPECT_TRUE(board->StartNamed(u"TASK 3", ClockTask(At(14, 0), actSleep))) << "a task of a name already there is replaced";
  EXPECT_EQ(board->ArmedCount(), 16u);
}

TEST_F(TaskBoardTest, EveryTaskComesDueAtItsOwnMomentNeverEarlier) {
  clock.PassTo(At(12, 0));
  Start(u"a", ClockTask(At(12, 1, 30), actMonitorOff));
  Start(u"b", ClockTask(At(12, 3), actLock));
  RunFor(90 * Second - 1);
  EXPECT_TRUE(Actions().empty());
  RunFor(2);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"monitor off"}));
  RunFor(90 * Second - 2);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"monitor off"}));
  RunFor(2);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"monitor off", "lock"}));
}

TEST_F(TaskBoardTest, TheComputerIsKeptAwakeWhileAnyTaskNeedsIt) {
  clock.PassTo(At(21, 0));
  Start(u"Screen", ClockTask(At(21, 30), actMonitorOff));
  RunFor(Second);
  EXPECT_FALSE(power.awake) << "turning the display off needs no keeping awake";
  Start(u"Bedtime", ClockTask(At(22, 0), actSleep));
  RunFor(Second);
  EXPECT_TRUE(power.awake);
  EXPECT_EQ(board->RemoveNamed(u"bedtime"), u"");
  EXPECT_FALSE(power.awake);
  EXPECT_EQ(power.awakeCalls, (std::vector<bool>{true, false}));
}

TEST_F(TaskBoardTest, NamedTasksAreKeptApartAndComeBackAfterARestart) {
  clock.PassTo(At(21, 0));
  Start(u"", ClockTask(At(23, 30), actShutdown, AllWeekDays));
  Start(u"Weekend", ClockTask(At(23, 45), actShutdown, 32 | 64));
  Start(u"Tonight", ClockTask(At(22, 0), actSleep));
  Start(u"Early", ClockTask(At(21, 30), actLock));
  RunFor(31 * Minute);  // Early is carried out
  const TShutData unnamed = task;

  clock.PassTo(At(21, 40));
  Restart();
  EXPECT_EQ(task.Described(), unnamed.Described()) << "the unnamed task is the record every copy reads";
  EXPECT_TRUE(board->Find(u"tonight")->Armed()) << "a task of today whose moment is ahead comes back";
  EXPECT_TRUE(board->Find(u"weekend")->Armed());
  ASSERT_NE(board->Find(u"early"), nullptr);
  EXPECT_FALSE(board->Find(u"early")->Armed()) << "carried out, it is kept, but not armed";
  EXPECT_EQ(&board->Leader(), board->Find(u"Tonight"));

  clock.PassTo(At(22, 30));
  Restart();
  EXPECT_FALSE(board->Find(u"tonight")->Armed()) << "its moment went by while the program was not there";
  EXPECT_EQ(board->List().size(), 4u);

  EXPECT_EQ(board->RemoveAll(), u"");
  EXPECT_TRUE(shelf.kept.empty());
  EXPECT_EQ(board->ArmedCount(), 0u);
  Restart();
  EXPECT_TRUE(board->List().empty());
}

}  // namespace
