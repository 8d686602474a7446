// Tasks that wait: for nobody at the computer, a quiet computer, a program's end.
#include "SchedulerFixture.h"

#include <functional>

namespace {

TEST_F(SchedulerTest, NobodyAtTheComputerForTheMinutesBringsTheAction) {
  Arm(At(10, 0), {.trigger = TriggerKind::NobodyThere, .minutes = 5, .action = actMonitorOff});
  EXPECT_EQ(display.view.repeat, u"无人操作 5 分钟");
  EXPECT_EQ(display.view.timeLeft, u"0:05:00");
  RunFor(3 * Minute);
  clock.Input();  // someone moves the mouse
  RunFor(2 * Minute + Second);
  EXPECT_FALSE(Fired());
  EXPECT_EQ(display.view.timeLeft, u"0:02:59");  // of the quiet spell since then
  EXPECT_EQ(display.view.dueTime, u"10:08:00");
  RunFor(3 * Minute);
  EXPECT_TRUE(Fired());
  EXPECT_FALSE(task.Enabed);  // today only: once
  // Not stored again for every touch of the mouse.
  EXPECT_NEAR(Stored().LastTime, At(10, 5), OneMs);
}

TEST_F(SchedulerTest, AQuietComputerForTheMinutesBringsTheActionAndBusyReadingsPutItOff) {
  Arm(At(10, 0), {.trigger = TriggerKind::QuietComputer, .minutes = 5, .action = actHibernate});
  EXPECT_EQ(display.view.repeat, u"计算机空闲 5 分钟");
  EXPECT_EQ(scheduler.Describe(), u"今天 计算机空闲 5 分钟 休眠到硬盘，还剩 0:05:00。");
  EXPECT_FALSE(scheduler.CanPostpone()) << "a quiet spell has no moment to move";
  activity.busyShare = 0.5;  // a download, a render
  RunFor(3 * Minute);
  clock.Input();  // the user is no concern of this task
  activity.busyShare = 0.02;
  RunFor(4 * Minute + 10 * Second);
  EXPECT_FALSE(Fired());
  // Five minutes after the last busy reading, which ended as the busy spell did, give or take a reading.
  EXPECT_TRUE(display.notice.text.starts_with(u"计算机将于 10:07:5") || display.notice.text.starts_with(u"计算机将于 10:08:0"))
      << ToUtf8(display.notice.text);
  EXPECT_TRUE(display.notice.text.ends_with(u"休眠到硬盘。计算机忙起来就会推迟；要取消，请在托盘图标的菜单中选择“停止任务”。"));
  activity.bytesPerSecond = 50 * 1024;  // a last burst on the network
  RunFor(10 * Second);
  activity.bytesPerSecond = 0;
  RunFor(4 * Minute + 40 * Second);
  EXPECT_FALSE(Fired());
  RunFor(30 * Second);
  EXPECT_TRUE(Fired());
  EXPECT_FALSE(task.Enabed);
}

TEST_F(SchedulerTest, OnlyATaskThatWaitsForAQuietComputerLooksAtItsWork) {
  const int reads = activity.reads;
  Arm(At(11, 0), {.trigger = TriggerKind::NobodyThere, .minutes = 5});
  RunFor(Minute);
  EXPECT_EQ(activity.reads, reads);
}

TEST_F(SchedulerTest, AProgramsEndBringsTheActionAMinuteLaterAndLastsForThisRunOnly) {
  processes.Start({40, u"setup.exe"});
  Arm(At(22, 0), {.trigger = TriggerKind::ProgramEnd, .action = actShutdown, .days = AllWeekDays,
                  .program = {u"setup.exe", 0}});
  EXPECT_FALSE(task.EveryDay()) << "a program ends once";
  EXPECT_EQ(display.view.repeat, u"等待 setup.exe 结束");
  EXPECT_EQ(display.view.hint, u"离【关机】还剩：0:01:00（等待 setup.exe 结束）");
  EXPECT_EQ(scheduler.Describe(), u"今天 等待 setup.exe 结束 关机，还剩 0:01:00。");
  EXPECT_FALSE(scheduler.CanPostpone());
  EXPECT_FALSE(Stored().Enabed) << "stored as no task: it does not come back at the next start";
  RunFor(3 * Hour);
  EXPECT_FALSE(Fired());
  EXPECT_TRUE(power.awake) << "the work it waits for goes on";
  EXPECT_EQ(scheduler.Describe(), u"今天 等待 setup.exe 结束 关机，还剩 0:01:00。") << "the minute after it, still";

  processes.End(40);
  RunFor(Second);
  EXPECT_EQ(display.view.repeat, u"");
  EXPECT_EQ(display.view.dueTime, u"1:01:01");
  EXPECT_TRUE(scheduler.CanPostpone()) << "now it has a moment";
  RunFor(58 * Second);
  EXPECT_FALSE(Fired());
  EXPECT_TRUE(display.view.warning.has_value()) << "the warning window as before any shutdown";
  RunFor(3 * Second);
  EXPECT_TRUE(Fired());
  EXPECT_FALSE(task.Enabed);
  EXPECT_TRUE(processes.opened.empty());
}

TEST_F(SchedulerTest, ARepeatingIdleTaskComesAgainOnlyOnceSomeoneWasBack) {
  Arm(At(10, 0), {.trigger = TriggerKind::NobodyThere, .minutes = 5, .action = actSleep, .days = AllWeekDays});
  RunFor(5 * Minute + Second);
  ASSERT_TRUE(Fired());
  EXPECT_TRUE(task.Enabed);
  log.clear();
  RunFor(Hour);  // nobody came back
  EXPECT_FALSE(Fired());
  EXPECT_EQ(display.view.timeLeft, u"0:05:00");
  clock.Input();
  RunFor(4 * Minute + 2 * Second);
  EXPECT_FALSE(Fired());
  // The warning a minute before says that moving the mouse puts it off.
  EXPECT_EQ(display.notice.text.substr(0, 13), u"计算机将于 11:10:0");
  EXPECT_NE(display.notice.text.find(u"休眠。动一下鼠标或键盘即可推迟；要取消"), std::u16string::npos);
  RunFor(Minute);
  EXPECT_TRUE(Fired());
  EXPECT_FALSE(scheduler.CanPostpone());
  EXPECT_FALSE(scheduler.CanSkipOnce());
}

// Saturday: a workdays idle task waits.
TEST_F(SchedulerTest, AnIdleTaskCountsOnlyOnItsDays) {
  Arm(At(10, 0, 0, 0, 4), {.trigger = TriggerKind::NobodyThere, .minutes = 5, .days = Workdays});
  RunFor(Hour);
  EXPECT_FALSE(Fired());
  EXPECT_EQ(display.view.timeLeft, u"0:05:00");
  // Monday from midnight on it counts.
  clock.PassTo(At(0, 0, 1, 0, 6));
  RunFor(5 * Minute + Second);
  EXPECT_TRUE(Fired());
}

// The computer slept through the quiet spell: on waking it counts afresh,
// rather than act at once.
TEST_F(SchedulerTest, AnIdleTaskSleptThroughCountsAfreshOnWaking) {
  Arm(At(10, 0), {.trigger = TriggerKind::NobodyThere, .minutes = 5, .action = actShutdown});
  clock.Pass(3 * Hour);
  scheduler.TimeChanged();
  EXPECT_FALSE(Fired());
  EXPECT_EQ(display.view.timeLeft, u"0:05:00");
  RunFor(5 * Minute + Second);
  EXPECT_TRUE(Fired());
}

// However long the computer slept, and whether or not it said it woke, a
// quiet spell starts again on waking: nobody could use a sleeping computer.
TEST_F(SchedulerTest, AQuietSpellStartsAgainAfterAnySleep) {
  for (const int minutes : {1, 29, 31, 32, 180}) {
    for (const bool told : {true, false}) {
      SCOPED_TRACE(testing::Message() << minutes << " minutes asleep, " << (told ? "told" : "a late tick only"));
      Arm(At(10, 0), {.trigger = TriggerKind::NobodyThere, .minutes = 30, .action = actShutdown});
      RunFor(10 * Minute);
      clock.Pass(minutes * Minute);
      sinceTick = 0;
      if (told) scheduler.PowerResumed();
      scheduler.TaskTick();
      EXPECT_FALSE(Fired()) << "not as the lid opens";
      EXPECT_EQ(display.view.timeLeft, u"0:30:00");
      RunFor(30 * Minute - 2 * Second);
      EXPECT_FALSE(Fired());
      RunFor(3 * Second);
      EXPECT_TRUE(Fired());
    }
  }
}

TEST_F(SchedulerTest, AnInputStampedAfterTheClockWasReadIsNow) {
  Arm(At(10, 0), {.trigger = TriggerKind::NobodyThere, .minutes = 30, .action = actShutdown});
  RunFor(20 * Minute);
  EXPECT_EQ(display.view.timeLeft, u"0:10:00");
  clock.lastInput = clock.steady + 1;
  RunFor(Second);
  EXPECT_EQ(display.view.timeLeft, u"0:29:59");  // from now: not before it, nor a wrap of the count ago
  RunFor(30 * Minute);
  EXPECT_TRUE(Fired());
}

// The computer is kept from sleeping only for an action that needs it awake
// (turning the display off does not), and only on a day the task counts.
TEST_F(SchedulerTest, KeepAwakeOnlyForAnActionThatNeedsItOnADayThatCounts) {
  const TDateTime monday = At(20, 0, 0, 0, 6), saturday = At(20, 0, 0, 0, 4);
  struct Case {
    const char* what;
    TDateTime armedAt;
    bool whenIdle;
  };
  const Case cases[] = {
      {"workdays at 22:00, on Monday", monday, false},
      {"workdays with nobody there, on Monday", monday, true},
      {"workdays with nobody there, on Saturday", saturday, true},
  };
  for (const auto& c : cases) {
    for (std::int32_t action = actShutdown; action <= actLogOff; ++action) {
      SCOPED_TRACE(testing::Message() << c.what << ", action " << action);
      Arm(c.armedAt, {.trigger = c.whenIdle ? TriggerKind::NobodyThere : TriggerKind::ClockTime,
                      .clockTime = At(22, 0),
                      .minutes = 30,
                      .action = action,
                      .days = Workdays});
      RunFor(Second);
      EXPECT_EQ(power.awake, action != actMonitorOff && c.armedAt == monday);
      (void)scheduler.CancelTask(CancelFrom::MainWindow);
    }
  }
}

// Let go at midnight into a day that does not count.
TEST_F(SchedulerTest, KeptAwakeUntilMidnightIntoADayThatDoesNotCount) {
  Arm(At(23, 50, 0, 0, 3), {.trigger = TriggerKind::NobodyThere, .minutes = 30, .days = Workdays});
  EXPECT_TRUE(power.awake);
  RunFor(15 * Minute);
  EXPECT_FALSE(power.awake);
  EXPECT_FALSE(Fired());
}

}  // namespace
