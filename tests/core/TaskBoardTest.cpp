// Several tasks side by side on the board, with the scheduler's fakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "TaskBoard.h"
#include "TaskTexts.h"
#include "Utf.h"
#include "fakes/FakeTaskServices.h"
#include "fakes/MemoryShelf.h"

namespace {

// Spans in these tests are whole milliseconds, so Minute is 60000 and Hour is 3600000. A test can
// therefore stop one millisecond short of a moment.
constexpr Milliseconds Second = 1000, Minute = 60 * Second, Hour = 60 * Minute;

// The date is fixed at 15 December 2026, a Tuesday, so Workdays holds both on the day itself and
// on the next. A TDateTime counts in days, which is why adding `days` moves the date and leaves
// the time of day alone.
TDateTime At(int hour, int minute, int second = 0, int days = 0) {
  return EncodeDateTime(2026, 12, 15, hour, minute, second, 0) + days;
}

// With `days` left at 0 the task is for one moment only: once carried out it is no longer armed.
// With weekdays given it goes on to the next day that fits.
Task ClockTask(TDateTime at, std::int32_t action, WeekDays days = 0) {
  return {.trigger = TriggerKind::ClockTime, .clockTime = at, .action = action, .days = days};
}

// Drives a real board on a faked clock, display, power and registry. Time moves only when a test
// moves it: RunFor passes it with the timer waking on the way, while clock.PassTo alone passes it
// without a tick, as if the program were not looking. Start and Restart stand for the user and for
// a new process, and Actions reads the outcome back from the shared log.
class TaskBoardTest : public ::testing::Test, protected FakeTaskServices {
 protected:
  // Ticks as the timer would, each when the last one asked for it, for
  // `span` of real time; returns how often the timer woke.
  int RunFor(Milliseconds span) {
    // `sinceTick` carries the part of an interval that an earlier call left over, so splitting a
    // span over several calls wakes the timer at the same moments. With nextTick 1000, sinceTick
    // 400 and a span of 700, the step is 600, the board ticks once, and if it asks for 1000 again
    // the last 100 stay in sinceTick for the next call.
    int wakes = 0;
    while (display.timerRunning && span >= display.nextTick - sinceTick) {
      const Milliseconds step = display.nextTick - sinceTick;
      span -= step;
      clock.Pass(step);
      // The count starts again before Tick, because Tick may ask for a new interval and that one
      // is measured from now.
      sinceTick = 0;
      ++wakes;
      board->Tick();
    }
    // What is left is too short for another wake, or the timer is not running. It still passes on
    // the clock, or later calls would fall behind.
    clock.Pass(span);
    sinceTick += span;
    return wakes;
  }

  // An empty name goes to the unnamed task, any other to StartNamed. A failing ASSERT leaves only
  // this function, so the calling test goes on, with WMTaskStart not called.
  void Start(const std::u16string& name, const Task& chosen) {
    if (name.empty()) {
      (void)board->Unnamed().StartTask(chosen);
    } else {
      ASSERT_TRUE(board->StartNamed(name, chosen));
    }
    // Arming posts WM_TASKSTART, which the fakes write to the log. No message loop runs here, so
    // the handler is called by hand.
    board->WMTaskStart();
    sinceTick = 0;
  }

  // A restart: the record and the shelf as they were left.
  void Restart() {
    // The settings are read into a fresh record first, so nothing held only in memory survives in
    // `task`. The clock is not touched: a test that wants time to go by while the program is away
    // calls clock.PassTo before this.
    TShutData loaded;
    loaded.LoadSetting(registry);
    task = loaded;
    board = std::make_unique<TaskBoard>(task, Services(), shelf);
    (void)board->Unnamed().ResumeTask(true);
    // The unnamed task is resumed before the named ones are loaded, and the start message is
    // handled once for them all.
    board->LoadNamed();
    board->WMTaskStart();
    sinceTick = 0;
  }

  // Keeps the log's order and its repeats, so a test can tell an action carried out twice from one
  // carried out once. Entries must match in full; other power entries and posted messages are
  // passed over.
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
  // Built from `task`, Services() and `shelf`, which must exist first: the fakes are a base class,
  // and the shelf is declared above. Moving the shelf below the board would hand over an object
  // not yet constructed.
  std::unique_ptr<TaskBoard> board = std::make_unique<TaskBoard>(task, Services(), shelf);
};

TEST_F(TaskBoardTest, TheUnnamedTaskAloneShowsAndDoesWhatItsSchedulerAloneWould) {
  // Both the board and a lone scheduler are built on fresh fakes, but just one is driven, so the
  // two runs differ only in who drives. The log, the intervals asked for, the last view and the
  // keep-awake calls must all agree.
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
    // The start is ten seconds before 22:00, so fifteen ticks can reach past the reboot. The limit
    // is needed because a daily task is armed again and the timer would go on running.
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
  // The leader is compared by address, so it must be the very object that Find returns. Find takes
  // `screen` for `Screen`: case does not count in names.
  EXPECT_EQ(&board->Leader(), board->Find(u"screen"));
  RunFor(Second);
  EXPECT_EQ(display.view.hint, u"离【关闭显示器】还剩：0:29:59（Screen，另有 2 个任务）");
  EXPECT_EQ(board->Describe(), u"Screen：今天 21:30:00 关闭显示器，还剩 0:29:59。另有 2 个任务。");

  // One second has gone already, so this ends at 21:30:01, just past the moment of Screen. Two
  // seconds more make 21:30:03, which leaves the 0:29:57 to 22:00 expected in the hint.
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
    // The seconds differ for all sixteen: 0, 7, 14 and so on, with 7 * 9 % 60 giving 3. Timers
    // kept per task would thus wake at scattered moments and push the count far over 21.
    Start(name, ClockTask(At(13, i, 7 * i % 60), actMonitorOff));
  }
  EXPECT_EQ(board->ArmedCount(), 16u);
  const int wakes = RunFor(20 * Second);
  EXPECT_GE(wakes, 19);
  EXPECT_LE(wakes, 21) << "one wake a second, not one per task";
  // Sixteen named tasks are the limit. A new name is refused, while a known one takes the place of
  // its old task and leaves the count at 16.
  EXPECT_FALSE(board->StartNamed(u"the seventeenth", ClockTask(At(14, 0), actSleep)));
  EXPECT_TRUE(board->StartNamed(u"TASK 3", ClockTask(At(14, 0), actSleep))) << "a task of a name already there is replaced";
  EXPECT_EQ(board->ArmedCount(), 16u);
}

// Restarted with sixteen named tasks hours ahead, it reads the clock as
// often as with the unnamed task alone: a task far off is looked at once it
// comes near.
TEST_F(TaskBoardTest, TasksFarOffCostNoMoreThanOne) {
  const auto readingsOver = [this](Milliseconds span) {
    int readings = 0;
    // The hook holds a reference to a local, so it has to be taken off before the lambda returns;
    // a later reading of the clock would otherwise write to a dead variable.
    clock.onRead = [&readings] { ++readings; };
    const int wakes = RunFor(span);
    clock.onRead = nullptr;
    return std::pair(wakes, readings);
  };
  clock.PassTo(At(12, 0));
  Start(u"", ClockTask(At(22, 0), actMonitorOff, AllWeekDays));
  RunFor(Second);
  const auto [wakesAlone, readingsAlone] = readingsOver(10 * Minute);
  for (int i = 0; i < 16; ++i) {
    Start(u"task " + FromUtf8(std::to_string(i)), ClockTask(At(20, i), actMonitorOff, AllWeekDays));
  }
  Restart();
  RunFor(Second);  // each task is looked at once as it starts
  const auto [wakes, readings] = readingsOver(10 * Minute);
  EXPECT_EQ(board->ArmedCount(), 17u);
  EXPECT_LE(wakes, wakesAlone);
  EXPECT_LE(readings, readingsAlone);
}

// A task far off is looked at seldom, yet when the wall clock is set on
// towards its moment without a word to the program it still comes at the
// moment the clock shows, and leads from then on. Summer time, which
// Windows announces to no one either, is in its moment from the start.
class FarTaskTest : public TaskBoardTest {
 protected:
  // A sleep at 14:00 beside 90 minutes of real time armed at 12:00; the
  // wall clock gains an hour 40 minutes on.
  void SleepsWhenTheClockShowsItsMoment(bool summerTime) {
    // Night is two hours off by the wall clock but 60 real minutes off when summer time starts at
    // 12:40, against 90 for the other task. So with summer time it leads from the start, and
    // without it the 90 minutes lead until the clock is set.
    clock.PassTo(At(12, 0));
    if (summerTime) {
      clock.summerFrom = At(12, 40);
      // Summer time ends ten days on, so that its end plays no part in the test.
      clock.summerUntil = At(0, 0, 0, 10);
    }
    Start(u"", {.trigger = TriggerKind::Minutes, .minutes = 90, .action = actMonitorOff});
    Start(u"Night", ClockTask(At(14, 0), actSleep));
    const TaskScheduler* const night = board->Find(u"night");
    const auto slept = [this] { return std::count(log.begin(), log.end(), "power sleep"); };
    RunFor(40 * Minute - Second);
    EXPECT_EQ(&board->Leader() == night, summerTime) << "leads before the jump only where it is in its moment";
    // Set one second before the 40 minutes are up, from 12:39:59 to 13:39:59. Both ways the clock
    // shows 13:40:01 after the next two seconds, so the checks below serve for both.
    if (!summerTime) clock.SetWallClock(At(13, 39, 59));
    RunFor(2 * Second);
    EXPECT_EQ(&board->Leader(), night);
    // Ends at 13:59:56 on the wall clock, four seconds early; the five seconds after it cross
    // 14:00.
    RunFor(20 * Minute - 5 * Second);
    EXPECT_EQ(slept(), 0);
    RunFor(5 * Second);
    EXPECT_EQ(slept(), 1);
  }
};

TEST_F(FarTaskTest, ComesWhenTheClockIsSetOnWithoutAWord) {
  SleepsWhenTheClockShowsItsMoment(false);
}

TEST_F(FarTaskTest, ComesWhenSummerTimeBegins) {
  SleepsWhenTheClockShowsItsMoment(true);
}

TEST_F(TaskBoardTest, EveryTaskComesDueAtItsOwnMomentNeverEarlier) {
  clock.PassTo(At(12, 0));
  Start(u"a", ClockTask(At(12, 1, 30), actMonitorOff));
  Start(u"b", ClockTask(At(12, 3), actLock));
  // The spans add up to 89.999, 90.001, 179.999 and 180.001 seconds, one millisecond to either
  // side of the moments at 90 and 180 seconds.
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
  // The request to stay awake is dropped on removal itself, without waiting for a tick. The list
  // of calls shows that it is made on a change, not repeated at each wake.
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
  // Copied now, because Restart writes over `task`.
  const TShutData unnamed = task;

  clock.PassTo(At(21, 40));
  Restart();
  EXPECT_EQ(task.Described(), unnamed.Described()) << "the unnamed task is the record every copy reads";
  EXPECT_TRUE(board->Find(u"tonight")->Armed()) << "a task of today whose moment is ahead comes back";
  EXPECT_TRUE(board->Find(u"weekend")->Armed());
  ASSERT_NE(board->Find(u"early"), nullptr);
  EXPECT_FALSE(board->Find(u"early")->Armed()) << "carried out, it is kept, but not armed";
  EXPECT_EQ(&board->Leader(), board->Find(u"Tonight"));

  // The clock passes 22:00 without a tick, so Tonight is never carried out; the restart then finds
  // its moment gone. It stays in the list, unarmed, beside Early, Weekend and the unnamed task.
  clock.PassTo(At(22, 30));
  Restart();
  EXPECT_FALSE(board->Find(u"tonight")->Armed()) << "its moment went by while the program was not there";
  EXPECT_EQ(board->List().size(), 4u);

  EXPECT_EQ(board->RemoveAll(), u"");
  EXPECT_TRUE(shelf.kept.empty());
  EXPECT_EQ(board->ArmedCount(), 0u);
  // A second restart shows that the removal reached the registry and the shelf, and not just the
  // board in memory.
  Restart();
  EXPECT_TRUE(board->List().empty());
}

TEST_F(TaskBoardTest, OfTasksDueWithinAMinuteOnlyTheHardestActionIsCarriedOutAtItsOwnMoment) {
  clock.PassTo(At(21, 0));
  Start(u"Nap", ClockTask(At(22, 0), actSleep, AllWeekDays));
  Start(u"", ClockTask(At(22, 1), actShutdown));
  Start(u"Screen", ClockTask(At(22, 3), actMonitorOff));
  // Ends at 22:00:30. The sleep at 22:00 has given way to the shutdown one minute later, yet the
  // shutdown is not brought forward: it comes by 22:01:01, after the next 31 seconds.
  RunFor(Hour + 30 * Second);
  EXPECT_TRUE(Actions().empty()) << "the sleep is left out, and nothing comes earlier";
  EXPECT_TRUE(board->Find(u"nap")->Armed()) << "left out, a repeating task goes on to its next day";
  RunFor(31 * Second);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"shutdown"}));
  RunFor(2 * Minute);
  // The shutdown that has not come two minutes later is asked once more.
  EXPECT_EQ(Actions(), (std::vector<std::string>{"shutdown", "monitor off", "shutdown"}))
      << "two minutes after: not close";
}

TEST_F(TaskBoardTest, TheAdministratorsTasksRunBesideTheUsersOutOfTheirReach) {
  clock.PassTo(At(21, 0));
  Start(u"Screen", ClockTask(At(21, 30), actMonitorOff));
  const TaskPolicy labClosing{actShutdown, {22, 0}, AllWeekDays, true, 10};
  const TaskPolicy lunch{actLock, {12, 30}, Workdays, false, 5};
  // At 21:00 the lunch moment of 12:30 has gone by for today, so that task is armed for tomorrow
  // and Task2 comes before it.
  board->SetPolicyTasks({{u"Task2", labClosing}, {u"Task3", lunch}});
  board->WMTaskStart();
  EXPECT_EQ(board->ArmedCount(), 3u);
  EXPECT_EQ(board->Find(u"Task2"), nullptr) << "a user's name never picks the administrator's task";
  const std::vector<std::u16string> listed = board->List();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[1], u"Task2：每天 22:00:00 关机，还剩 1:00:00（由管理员设置）。");
  const auto rows = board->Rows();
  EXPECT_TRUE(std::none_of(rows.begin(), rows.begin() + 1, [](const auto& row) { return row.administrators; }));
  EXPECT_TRUE(rows[1].administrators && rows[2].administrators) << "the list offers no change of them";
  EXPECT_EQ(board->RemoveAll(), u"");
  EXPECT_EQ(board->ArmedCount(), 2u) << "only the user's own stop";
  EXPECT_TRUE(shelf.kept.empty()) << "the administrator's are never kept";
  EXPECT_TRUE(board->Leader().Locked());
  EXPECT_EQ(board->Describe(), u"Task2：每天 22:00:00 关机，还剩 1:00:00（由管理员设置）。另有 1 个任务。");

  // Emptied so that the check below sees only what the second SetPolicyTasks posts. That call is
  // given the full new set: Task3 is missing from it and goes, while Task2 is unchanged and stays
  // armed as it was.
  log.clear();
  board->SetPolicyTasks({{u"Task2", labClosing}});
  EXPECT_EQ(board->ArmedCount(), 1u) << "the one the policy no longer holds goes";
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& entry) { return entry == "post WM_TASKSTART"; }))
      << "the one still held is not armed again";
  RunFor(Hour + Second);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"shutdown"}));
}

TEST_F(TaskBoardTest, TheWarningWindowNamesEveryTaskDueWithinItsMinutes) {
  clock.PassTo(At(21, 50));
  Start(u"", ClockTask(At(22, 0), actShutdown));
  Start(u"Nap", ClockTask(At(22, 3), actSleep));
  Start(u"Much later", ClockTask(At(23, 0), actReboot));
  // At 21:55:01 the shutdown is 4:59 away and its warning shows, but Nap is still 7:59 away and
  // not named. Three minutes later Nap is 4:59 away and enters the note; the reboot at 23:00 stays
  // out.
  RunFor(5 * Minute + Second);
  ASSERT_TRUE(display.view.warning);
  EXPECT_EQ(display.view.warning->note, u"");
  RunFor(3 * Minute);
  ASSERT_TRUE(display.view.warning);
  EXPECT_EQ(display.view.warning->text, u"计算机将于 22:00:00 关机。");
  EXPECT_EQ(display.view.warning->note, u"随后还有：Nap 22:03:00 休眠");
}

// Commands as a script gives them, carried out on the board.
class TaskBoardCommandsTest : public TaskBoardTest {
 protected:
  // Takes a command the whole way from its words to the reply, then handles the start message as
  // the program would. The number is the outcome; a command that does not parse gives -1 and the
  // parser's error.
  std::pair<int, std::string> Run(std::initializer_list<const char*> args) {
    std::vector<std::u16string> split;
    for (const char* arg : args) split.push_back(FromUtf8(arg));
    const ParsedCommand parsed = ParseCommandLine(split);
    // EXPECT with a return of its own, since the ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(parsed.command) << ToUtf8(parsed.error);
    if (!parsed.command) return {-1, ToUtf8(parsed.error)};
    const CommandReply reply = CarryOut(*parsed.command, *board, clock);
    board->WMTaskStart();
    return {static_cast<int>(reply.outcome), ToUtf8(reply.text)};
  }
};

TEST_F(TaskBoardCommandsTest, ANameArmsItsOwnTaskWhichTheSameCommandReplaces) {
  clock.PassTo(At(20, 0));
  EXPECT_EQ(Run({"/list"}), (std::pair<int, std::string>{1, "没有任务。"}));
  EXPECT_EQ(Run({"/shutdown", "/at", "22:00", "/workdays", "/name", "School nights"}),
            (std::pair<int, std::string>{0, "School nights：工作日 22:00:00 关机，还剩 2:00:00。"}));
  EXPECT_EQ(Run({"/shutdown", "/at", "22:00", "/workdays", "/name", "school NIGHTS"}).first, 0);
  EXPECT_EQ(Run({"/displayoff", "/in", "10", "/name", "Screen"}).first, 0);
  EXPECT_EQ(Run({"/list"}), (std::pair<int, std::string>{0,
                                                          "School nights：工作日 22:00:00 关机，还剩 2:00:00。\n"
                                                          "Screen：今天 20:10:00 关闭显示器，还剩 0:10:00。"}));
  EXPECT_EQ(Run({"/status"}),
            (std::pair<int, std::string>{0, "Screen：今天 20:10:00 关闭显示器，还剩 0:10:00。另有 1 个任务。"}));
  EXPECT_EQ(Run({"/postpone", "30", "/name", "school nights"}),
            (std::pair<int, std::string>{0, "School nights：工作日 22:30:00 关机，还剩 2:30:00。"}));
  // Without a name the command goes to the leader, here Screen at 20:10, and not to the unnamed
  // task, which is not armed.
  EXPECT_EQ(Run({"/postpone", "5"}),
            (std::pair<int, std::string>{0, "Screen：今天 20:15:00 关闭显示器，还剩 0:15:00。另有 1 个任务。"}));
  EXPECT_EQ(Run({"/status", "/name", "Screen"}),
            (std::pair<int, std::string>{0, "Screen：今天 20:15:00 关闭显示器，还剩 0:15:00。"}))
      << "the next task is the one postponed";
  EXPECT_EQ(Run({"/cancel", "/name", "screen"}), (std::pair<int, std::string>{0, "任务已停止。"}));
  EXPECT_EQ(shelf.kept.size(), 1u);
  // This one has no name, so `/cancel /all` has both a named and an unnamed task to stop.
  EXPECT_EQ(Run({"/sleep", "/at", "23:00", "/everyday"}).first, 0);
  EXPECT_EQ(Run({"/cancel", "/all"}), (std::pair<int, std::string>{0, "任务已停止。"}));
  EXPECT_TRUE(shelf.kept.empty());
  EXPECT_EQ(board->ArmedCount(), 0u);
  EXPECT_EQ(Run({"/list"}).first, 1);
}

TEST_F(TaskBoardCommandsTest, WhileTheAdministratorsTaskHoldsTheNamedOnesWaitAndNoneIsArmed) {
  clock.PassTo(At(20, 0));
  ASSERT_EQ(Run({"/sleep", "/at", "23:00", "/everyday", "/name", "Night"}).first, 0);
  board->Unnamed().ApplyPolicy({actShutdown, {22, 0}, AllWeekDays, false, 5});
  board->SetNamedAside();
  // The one left is the unnamed task, which now carries the policy. Night is off the board but
  // still on the shelf, and LoadNamed brings it back from there once the policy has ended.
  EXPECT_EQ(board->ArmedCount(), 1u);
  EXPECT_EQ(Run({"/lock", "/in", "30", "/name", "Reading"}),
            (std::pair<int, std::string>{3, "管理员设置的任务生效期间，不能运行自己命名的任务。"}));
  EXPECT_EQ(shelf.kept.size(), 1u) << "the one set aside is kept as it was";
  board->Unnamed().EndPolicy();
  board->LoadNamed();
  EXPECT_TRUE(board->Find(u"night")->Armed());
}

TEST_F(TaskBoardCommandsTest, ASeventeenthNamedTaskIsRefused) {
  clock.PassTo(At(20, 0));
  for (int i = 1; i <= 16; ++i) {
    const std::string name = "task " + std::to_string(i);
    ASSERT_EQ(Run({"/lock", "/in", "30", "/name", name.c_str()}).first, 0);
  }
  const auto refused = Run({"/lock", "/in", "30", "/name", "task 17"});
  EXPECT_EQ(refused.first, 2);
  EXPECT_EQ(refused.second, "最多只能有 16 个有名称的任务。");
  EXPECT_EQ(Run({"/sleep", "/in", "30"}).first, 0) << "the unnamed task is not one of them";
  // Sixteen named tasks and the unnamed one, which is armed even with the limit reached.
  EXPECT_EQ(board->ArmedCount(), 17u);
}

}  // namespace
