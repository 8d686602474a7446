// What reaches the task from outside: the command line, the administrator's
// task, a change arriving during a tick, and what the tray menu offers.
#include "SchedulerFixture.h"

#include <algorithm>
#include <functional>

#include "CommandLine.h"

namespace {

// A command or a policy change that arrives while a tick shows its hint
// (sent messages run then) leaves what it leaves between two ticks, and
// nothing of the tick is shown after it: neither its value nor the balloon
// it held, the warning a minute before the restart. One that leaves the
// task as it was leaves the balloon too.
TEST_F(SchedulerTest, AChangeArrivingDuringATicksShowingIsAsOneBetweenTicks) {
  struct Outcome {
    TaskView shown;
    bool timerRunning, awake, enabed;
    TDateTime lastTime;
    bool operator==(const Outcome&) const = default;
  };
  struct Case {
    const char* what;
    std::function<void(TaskScheduler&)> change;
    long warnings;  // the balloons a minute before the restart, when it arrives during the tick
  };
  const Case cases[] = {
      {"stopped", [](TaskScheduler& s) { (void)s.CancelTask(CancelFrom::MainWindow); }, 0},
      {"postponed", [](TaskScheduler& s) { (void)s.Postpone(10); }, 0},
      {"the administrator's task", [](TaskScheduler& s) { s.ApplyPolicy({.action = actMonitorOff, .at = {23, 0}}); }, 0},
      {"the administrator's task gone", [](TaskScheduler& s) { s.EndPolicy(); }, 0},
      {"the clock looked at again", [](TaskScheduler& s) { s.TimeChanged(); }, 1},
  };
  const auto isWarning = [](const std::string& e) { return e.starts_with("notice 计算机将于"); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = [&](bool duringTheTick) {
      EventLog events;
      RecordingDisplay shown(events);
      RecordingPoster posted(events);
      RecordingPower powered(events);
      MemoryRegistry records;
      TaskStore stored(records, version);
      TShutData armed;
      TaskScheduler s(armed, TaskServices{clock, format, shown, posted, powered, stored, activity, processes});
      clock.PassTo(At(21, 58, 59));
      s.ApplyPolicy({.action = actReboot, .at = {22, 0}});
      s.WMTaskStart();
      if (duringTheTick) shown.duringHint = [&] { c.change(s); };
      clock.Pass(Second);
      s.TaskTick();
      if (!duringTheTick) c.change(s);
      const std::string tickHint = "hint 离【重启】还剩：0:01:00";
      const auto tick = std::find(events.begin(), events.end(), tickHint);
      if (tick == events.end()) {
        ADD_FAILURE() << "the tick showed no hint";
      } else if (duringTheTick) {
        EXPECT_EQ(std::count(events.begin(), events.end(), tickHint), 1) << "the tick's value not shown after the change's";
        EXPECT_EQ(std::count_if(events.begin(), events.end(), isWarning), c.warnings);
        if (c.warnings == 0) {
          EXPECT_TRUE(std::none_of(tick + 1, events.end(), isWarning)) << "no warning of the task as it was";
        }
      } else {
        EXPECT_NE(std::find_if(tick + 1, events.end(), isWarning), events.end()) << "the tick warns";
      }
      return Outcome{shown.view, shown.timerRunning, powered.awake, armed.Enabed, armed.LastTime};
    };
    EXPECT_EQ(run(true), run(false));
  }
}

TEST_F(SchedulerTest, AnAdministratorsTaskStandsInForTheUsersOwnWithoutTouchingIt) {
  // The user's own every-day sleep, stored.
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(23, 0), .action = actSleep, .days = AllWeekDays});
  const auto usersOwn = registry.keys;

  scheduler.ApplyPolicy({.action = actShutdown, .at = {22, 30}, .days = Workdays, .locked = true});
  scheduler.WMTaskStart();
  EXPECT_NEAR(task.LastTime, At(22, 30), OneMs);
  EXPECT_EQ(display.view.action, u"关闭计算机");
  EXPECT_EQ(display.notice.title, u"Sundrevel：工作日 22:30:00 关机");
  EXPECT_EQ(display.notice.text, u"这一任务由管理员设置，不能停止或更改。");
  EXPECT_EQ(scheduler.Describe(), u"工作日 22:30:00 关机，还剩 1:30:00（由管理员设置）。");

  // Locked: not stopped, postponed, skipped or replaced.
  (void)scheduler.CancelTask(CancelFrom::MainWindow);
  (void)scheduler.CancelTask(CancelFrom::SettingsWindow);
  EXPECT_FALSE(scheduler.CanPostpone());
  EXPECT_FALSE(scheduler.CanSkipOnce());
  (void)scheduler.StartTask({.trigger = TriggerKind::Minutes, .minutes = 5});
  EXPECT_TRUE(task.Enabed);
  EXPECT_NEAR(task.LastTime, At(22, 30), OneMs);
  RunFor(Hour + 30 * Minute + Second);
  EXPECT_TRUE(Fired());
  EXPECT_EQ(registry.keys, usersOwn) << "the user's own task stays stored as it was";
}

// Not locked: stopped or postponed for now, the user's task untouched; a
// task the user then starts is theirs, and stored.
TEST_F(SchedulerTest, AnAdministratorsTaskNotLockedIsPutOffOrStoppedForNowOnly) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(23, 0), .action = actSleep, .days = AllWeekDays});
  const auto usersOwn = registry.keys;
  scheduler.ApplyPolicy({.action = actReboot, .at = {23, 45}});
  EXPECT_TRUE(display.notice.text.starts_with(u"这一任务由管理员设置。要推迟"));
  EXPECT_TRUE(scheduler.CanPostpone());
  (void)scheduler.Postpone(10);
  (void)scheduler.CancelTask(CancelFrom::MainWindow);
  EXPECT_FALSE(task.Enabed);
  EXPECT_EQ(registry.keys, usersOwn);
  (void)scheduler.StartTask({.trigger = TriggerKind::Minutes, .minutes = 5});
  EXPECT_FALSE(scheduler.Policy());
  EXPECT_NE(registry.keys, usersOwn);
}

// The command line's commands, carried out on the task as a copy in the tray
// carries them out: the exit code's outcome and what the command prints.
class CommandsOnTheTask : public SchedulerTest {
 protected:
  using Reply = std::pair<int, std::string>;

  CommandsOnTheTask() { clock.PassTo(At(21, 0)); }

  Reply Run(std::initializer_list<const char16_t*> args) {
    const ParsedCommand parsed = ParseCommandLine(std::vector<std::u16string>(args.begin(), args.end()));
    EXPECT_TRUE(parsed.command) << ToUtf8(parsed.error);
    if (!parsed.command) return Reply{-1, ToUtf8(parsed.error)};
    const CommandReply reply = CarryOut(*parsed.command, board, clock);
    return Reply{static_cast<int>(reply.outcome), ToUtf8(reply.text)};
  }
};

TEST_F(CommandsOnTheTask, WithoutATaskThereIsNothingToAskOrPostpone) {
  EXPECT_EQ(Run({u"/status"}), (Reply{1, "没有任务。"}));
  EXPECT_EQ(Run({u"/postpone", u"10"}), (Reply{1, "没有任务。"}));
  EXPECT_EQ(Run({u"/list"}), (Reply{1, "没有任务。"}));
}

TEST_F(CommandsOnTheTask, ATaskIsArmedPostponedAskedAboutAndCancelled) {
  EXPECT_EQ(Run({u"/shutdown", u"/at", u"22:30", u"/workdays"}), (Reply{0, "工作日 22:30:00 关机，还剩 1:30:00。"}));
  EXPECT_TRUE(Stored().Enabed) << "stored as from the settings window";
  EXPECT_EQ(Run({u"/postpone", u"15"}), (Reply{0, "工作日 22:45:00 关机，还剩 1:45:00。"}));
  EXPECT_EQ(Run({u"/status"}), (Reply{0, "工作日 22:45:00 关机，还剩 1:45:00。"}));
  EXPECT_EQ(Run({u"/cancel"}), (Reply{0, "任务已停止。"}));
  EXPECT_EQ(Run({u"/cancel"}), (Reply{0, "没有任务。"}));
}

TEST_F(CommandsOnTheTask, ATaskThatCannotBeArmedLeavesTheTaskAsItWas) {
  EXPECT_EQ(Run({u"/sleep", u"/idle", u"20"}), (Reply{0, "今天 无人操作 20 分钟 休眠，还剩 0:20:00。"}));
  EXPECT_EQ(Run({u"/postpone", u"10"}).first, 1) << "nobody at the computer has no moment to move";
  EXPECT_EQ(Run({u"/logoff", u"/in", u"60"}), (Reply{0, "今天 22:00:00 注销，还剩 1:00:00。"}));
  power.hibernateAllowed = false;
  EXPECT_EQ(Run({u"/hibernate", u"/at", u"23:00"}),
            (Reply{2, "这台计算机没有开启休眠到硬盘\n输入 sundrevel /? 查看用法。"}));
  EXPECT_EQ(task.Action(), actLogOff) << "the task stays as it was";
  power.hibernateAllowed = true;
  EXPECT_EQ(Run({u"/hibernate", u"/at", u"23:00"}), (Reply{0, "今天 23:00:00 休眠到硬盘，还剩 2:00:00。"}));
}

TEST_F(CommandsOnTheTask, AProgramsEndIsAwaitedOnlyForAProgramRunning) {
  EXPECT_EQ(Run({u"/sleep", u"/afterexit", u"Setup.exe"}), (Reply{2, "没有正在运行的 Setup.exe\n输入 sundrevel /? 查看用法。"}));
  processes.Start({4242, u"setup.exe"});
  EXPECT_EQ(Run({u"/sleep", u"/afterexit", u"4242"}), (Reply{0, "今天 等待 进程 4242 结束 休眠，还剩 0:01:00。"}));
}

TEST_F(CommandsOnTheTask, ALockedAdministratorsTaskIsNotChanged) {
  scheduler.ApplyPolicy({.action = actShutdown, .at = {22, 0}, .locked = true});
  for (const auto args : {std::initializer_list<const char16_t*>{u"/restart", u"/in", u"30"},
                          {u"/cancel"}, {u"/postpone", u"30"}}) {
    EXPECT_EQ(Run(args), (Reply{3, "这一任务由管理员设置，不能停止或更改。"}));
  }
  EXPECT_EQ(Run({u"/status"}), (Reply{0, "每天 22:00:00 关机，还剩 1:00:00（由管理员设置）。"}));
}

// What the tray menu offers follows the task: postponing where it has a
// moment, skipping once where it also repeats, greyed while locked.
TEST_F(SchedulerTest, TheTrayMenuOffersWhatTheTaskAllows) {
  struct Offers {
    bool armed, locked, postpone, canPostpone, skipOnce, canSkipOnce;
    bool operator==(const Offers&) const = default;
  };
  const auto offered = [&] {
    const TaskView& view = display.view;
    return Offers{view.armed, view.locked, view.movableMoment, view.CanPostpone(), view.skippableMoment,
                  view.CanSkipOnce()};
  };
  EXPECT_EQ(offered(), (Offers{false, false, false, false, false, false})) << "before any task";
  struct Case {
    const char* what;
    Task choice;
    Offers offers;
  };
  const Case cases[] = {
      {"today at a clock time", {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0)},
       {true, false, true, true, false, false}},
      {"every day at a clock time", {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .days = AllWeekDays},
       {true, false, true, true, true, true}},
      {"with nobody there", {.trigger = TriggerKind::NobodyThere, .minutes = 5, .days = AllWeekDays},
       {true, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Arm(At(21, 0), c.choice);
    EXPECT_EQ(offered(), c.offers);
    (void)scheduler.CancelTask(CancelFrom::MainWindow);
    EXPECT_EQ(offered(), (Offers{false, false, false, false, false, false})) << "stopped";
  }
  scheduler.ApplyPolicy({.action = actShutdown, .at = {22, 0}, .locked = true});
  EXPECT_EQ(offered(), (Offers{true, true, true, false, true, false})) << "locked: shown, greyed";
}

}  // namespace
