// The countdown: armed, counted down second by second, fired or cancelled.
#include "SchedulerFixture.h"

#include <algorithm>
#include <functional>

namespace {

TEST_F(SchedulerTest, MinutesFromNowCountDownToTheSecond) {
  clock.PassTo(At(10, 0));
  (void)scheduler.StartTask({.trigger = TriggerKind::Minutes, .minutes = 30, .action = actSleep});
  EXPECT_TRUE(task.Enabed);
  EXPECT_FALSE(task.EveryDay());
  EXPECT_EQ(task.Action(), actSleep);
  EXPECT_NEAR(task.LastTime, At(10, 30), OneMs);
  // Arming only posts the message: the window's values and the timer wait for WMTaskStart, which
  // the test calls itself.
  EXPECT_EQ(log, EventLog{"post WM_TASKSTART"});
  EXPECT_EQ(Stored().LastTime, task.LastTime);  // stored as soon as it is armed

  scheduler.WMTaskStart();
  EXPECT_EQ(display.view.dueTime, u"10:30:00");
  EXPECT_EQ(display.view.action, u"自动休眠");
  EXPECT_EQ(display.view.timeLeft, u"0:30:00");  // at once, not a second later
  EXPECT_TRUE(display.timerRunning);

  TickAt(At(10, 0, 1, 0));
  EXPECT_EQ(display.view.timeLeft, u"0:29:59");
  EXPECT_EQ(display.view.hint, u"离【休眠】还剩：0:29:59");
  // The time left is rounded down: at exactly one second 1799 s remain, and one millisecond later
  // 1798.999 s show as 0:29:58.
  TickAt(At(10, 0, 1, 1));
  EXPECT_EQ(display.view.timeLeft, u"0:29:58");
  EXPECT_EQ(display.view.hint, u"离【休眠】还剩：0:29:58");
}

// The delay is the part of a second left over plus one millisecond. With 1799400 ms left the
// display says 0:29:59; 401 ms later 1798999 ms are left and it says 0:29:58. Without the extra
// millisecond the tick would land on the whole second, where the rounded-down text has not changed
// yet.
TEST_F(SchedulerTest, EachTickIsAimedJustPastTheNextWholeSecondLeft) {
  struct Case {
    Milliseconds remaining;
    unsigned delay;
  };
  const Case cases[] = {{1800000, 1}, {1799999, 1000}, {1799400, 401}, {1000, 1}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remaining);
    Arm(At(10, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(11, 0)});
    // A TDateTime counts in days, so the milliseconds are turned into a fraction of a day.
    TickAt(At(11, 0) - c.remaining / MSecsPerDay);
    EXPECT_EQ(display.nextTick, c.delay);
  }
}

TEST_F(SchedulerTest, EverySecondIsShownOnceUpToTheFiring) {
  // Armed 437 ms into a second, so the seconds shown must follow the due moment and not the
  // clock's own whole seconds.
  Arm(At(9, 59, 54, 437), {.trigger = TriggerKind::Minutes, .minutes = 5, .action = actMonitorOff});
  RunFor(5 * Minute - 5 * Second);
  // The run before stopped with exactly 5 s left, 0:00:05 already shown, so the list starts at
  // 0:00:04. The ticks fall at 4999, 3999, 2999, 1999 and 999 ms left and the firing one 1 ms past
  // due, which the extra 10 ms leave room for.
  const std::vector<std::string> shown = RunFor(5 * Second + 10);
  // The last second shows 0:00:00, and the firing tick leaves it.
  EXPECT_EQ(shown, (std::vector<std::string>{"0:00:04", "0:00:03", "0:00:02", "0:00:01", "0:00:00"}));
  EXPECT_TRUE(Fired());
  EXPECT_EQ(display.view.hint, u"离【关闭显示器】还剩：0:00:00");
}

TEST_F(SchedulerTest, ATickThatComesALittleEarlyFindsItsSecondStillOnDisplay) {
  Arm(At(10, 0), {.trigger = TriggerKind::Minutes, .minutes = 5});
  TickAt(At(10, 0, 0, 1));
  EXPECT_EQ(display.view.timeLeft, u"0:04:59");
  log.clear();
  const int published = display.published;
  // 299.005 s are left, still 0:04:59, so the tick shows nothing and asks for another in 5 + 1 ms.
  TickAt(At(10, 0, 0, 995));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(display.published, published) << "nothing changed: nothing shown";
  EXPECT_EQ(display.nextTick, 6u);
}

// Only the picker's time of day counts, its date is dropped. At 23:45, a picker at 23:50 tomorrow
// means 23:50 today, while 0:15 has gone by today and means tomorrow. A time equal to the present
// is due now, not a day later.
TEST_F(SchedulerTest, AClockTimeMeansItsNextOccurrence) {
  struct Case {
    const char* what;
    TDateTime now, picker, expected;
  };
  const Case cases[] = {
      {"later today", At(10, 0), At(11, 0), At(11, 0)},
      {"earlier today", At(10, 0), At(9, 0), At(9, 0, 0, 0, 1)},
      {"exactly now", At(10, 0), At(10, 0), At(10, 0)},
      {"picker dated tomorrow, time still ahead today", At(23, 45), At(23, 50, 0, 0, 1), At(23, 50)},
      {"picker dated tomorrow, time past today", At(23, 45), At(0, 15, 0, 0, 1), At(0, 15, 0, 0, 1)},
      {"picker dated days ago", At(10, 0), At(11, 0, 0, 0, -3), At(11, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clock.PassTo(c.now);
    (void)scheduler.StartTask({.trigger = TriggerKind::ClockTime, .clockTime = c.picker, .action = actReboot, .days = AllWeekDays});
    EXPECT_NEAR(task.LastTime, c.expected, OneMs);
    EXPECT_TRUE(task.EveryDay());
    EXPECT_EQ(task.Action(), actReboot);
  }
}

TEST_F(SchedulerTest, ATodayOnlyTaskFiresOnceThenGoesIdle) {
  Arm(At(10, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(10, 0, 5), .action = actReboot});
  // One millisecond before the moment the text already reads 0:00:00, yet nothing may fire: the
  // moment decides, not the text.
  TickAt(At(10, 0, 4, 999));
  EXPECT_EQ(display.view.timeLeft, u"0:00:00");
  log.clear();

  // With exactly nothing left the task is due.
  TickAt(At(10, 0, 5, 0));
  // The timer waits to see the restart happen (see SchedulerHistoryTest).
  EXPECT_EQ(log, (EventLog{"power reboot"}));
  EXPECT_TRUE(display.timerRunning);
  EXPECT_FALSE(task.Enabed);
  EXPECT_EQ(display.view.timeLeft, u"0:00:00");
  EXPECT_EQ(display.view.hint, u"离【重启】还剩：0:00:00");
  EXPECT_EQ(display.view.dueTime, u"10:00:05");  // still shows the task that fired
  EXPECT_EQ(display.view.action, u"重新启动");
  EXPECT_FALSE(Stored().Enabed);

  log.clear();
  TickAt(At(10, 0, 6, 0));
  EXPECT_EQ(log, EventLog{}) << "fired once";
  EXPECT_TRUE(display.timerRunning);
}

TEST_F(SchedulerTest, EachActionCodeFiresItsPowerAction) {
  struct Case {
    std::int32_t action;
    const char* fired;
    std::u16string_view hint;
  };
  // The last row's 7 is none of the named actions and must fall back to shutting down, in the hint
  // as well.
  const Case cases[] = {
      {actShutdown, "power shutdown", u"离【关机】还剩：0:00:00"},
      {actReboot, "power reboot", u"离【重启】还剩：0:00:00"},
      {actSleep, "power sleep", u"离【休眠】还剩：0:00:00"},
      {actMonitorOff, "power monitor off", u"离【关闭显示器】还剩：0:00:00"},
      {actHibernate, "power hibernate", u"离【休眠到硬盘】还剩：0:00:00"},
      {actLogOff, "power log off", u"离【注销】还剩：0:00:00"},
      {7, "power shutdown", u"离【关机】还剩：0:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    log.clear();
    // The task is written to directly, past StartTask, so that any code reaches the firing. Enabed
    // is set anew in each round because firing a today-only task clears it.
    task.Enabed = true;
    task.task.action = c.action;
    task.LastTime = At(22, 0);
    TickAt(At(22, 0, 0, 1));
    ASSERT_FALSE(log.empty());
    // The power action has to be the tick's first event, ahead of anything shown; the assertion
    // above keeps front() off an empty log.
    EXPECT_EQ(log.front(), c.fired);
    EXPECT_EQ(display.view.hint, c.hint);
  }
}

TEST_F(SchedulerTest, CancellingInTheMainWindowEndsTheTaskForGood) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actReboot, .days = AllWeekDays});
  TickAt(At(21, 0, 1));
  log.clear();

  (void)scheduler.CancelTask(CancelFrom::MainWindow);
  // The hint no longer counts for a task that is no more.
  EXPECT_EQ(log, (EventLog{"timer off", "due 00:00:00", "action 任务未设置", "left 00:00:00", "hint Sundrevel"}));
  EXPECT_FALSE(task.Enabed);
  EXPECT_FALSE(task.EveryDay());
  EXPECT_FALSE(Stored().EveryDay());  // the next start does not arm it again
  EXPECT_FALSE(Stored().Enabed);

  log.clear();
  // Counting the openings shows that a second cancel does not even touch the registry.
  const auto openings = registry.openings.size();
  (void)scheduler.CancelTask(CancelFrom::MainWindow);  // nothing armed: nothing happens
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(registry.openings.size(), openings);
}

TEST_F(SchedulerTest, CancellingInTheSettingsWindowTellsTheMainWindow) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep, .days = AllWeekDays});
  (void)scheduler.CancelTask(CancelFrom::SettingsWindow);
  // From the settings window the task ends and is stored at once, but the main window's values are
  // left to WMTaskStop, after the posted message.
  EXPECT_EQ(log, EventLog{"post WM_TASKSTOP"});
  EXPECT_FALSE(task.Enabed);
  EXPECT_FALSE(Stored().EveryDay());

  log.clear();
  TickAt(At(21, 0, 1));  // a tick before the message only stops the timer
  scheduler.WMTaskStop();
  // The first "timer off" is the early tick's, the second WMTaskStop's; stopping twice does no
  // harm.
  EXPECT_EQ(log, (EventLog{"timer off", "timer off", "due 00:00:00", "action 任务未设置", "left 00:00:00",
                           "hint Sundrevel"}));
}

TEST_F(SchedulerTest, TheComputerStaysAwakeWhileTheMomentIsAtMostSixHoursAway) {
  // An every-day task seven hours ahead: nothing held until six are left.
  Arm(At(15, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep, .days = AllWeekDays});
  EXPECT_FALSE(power.awake);
  // Leaves six hours and one second, just too far; the two seconds after that bring it to 5:59:59.
  RunFor(Hour - Second);
  EXPECT_FALSE(power.awake);
  RunFor(2 * Second);
  EXPECT_TRUE(power.awake);
  // Let go before the sleep, so that it can happen; the next day is far.
  bool awakeDuringAction = true;
  // Reads the state from within the action. The variable starts as true, so the test also fails if
  // the action never runs.
  power.during = [&] { awakeDuringAction = power.awake; };
  RunFor(6 * Hour);
  EXPECT_TRUE(Fired());
  EXPECT_FALSE(awakeDuringAction);
  EXPECT_FALSE(power.awake);
  // Held once and let go once: ticks in between do not repeat the request.
  EXPECT_EQ(power.awakeCalls, (std::vector<bool>{true, false}));
}

TEST_F(SchedulerTest, ATaskThatEndsBeforeItsMomentLetsTheComputerSleep) {
  struct Case {
    const char* what;
    std::function<void()> end;
  };
  // The last case passes an hour over a 30-minute task, so TimeChanged finds it half an hour late,
  // too late to fire, and ends it.
  const Case cases[] = {
      {"cancelled in the main window", [&] { (void)scheduler.CancelTask(CancelFrom::MainWindow); }},
      {"cancelled in the settings window", [&] { (void)scheduler.CancelTask(CancelFrom::SettingsWindow); }},
      {"skipped, having gone by unseen", [&] { clock.Pass(Hour); scheduler.TimeChanged(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Arm(At(10, 0), {.trigger = TriggerKind::Minutes, .minutes = 30});
    EXPECT_TRUE(power.awake);
    c.end();
    EXPECT_FALSE(power.awake);
  }
}

// When Windows does not carry the action out, the user hears of it, and the
// task goes on as after an action that was carried out.
TEST_F(SchedulerTest, AnActionWindowsRefusesIsSaid) {
  power.refusal = u"客户端没有所需的特权。";
  Arm(At(21, 59), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown, .days = AllWeekDays});
  RunFor(Minute + Second);
  // A refused action still counts as fired, because the attempt is logged before its result is
  // known to the user.
  EXPECT_TRUE(Fired());
  EXPECT_EQ(display.notice.title, u"Sundrevel：未能关机");
  EXPECT_EQ(display.notice.text, u"Windows 没有执行【关机】：客户端没有所需的特权。");
  EXPECT_NE(std::find(log.begin(), log.end(), "failed 未能关机：客户端没有所需的特权。"), log.end());
  EXPECT_TRUE(task.Enabed) << "every day: on to the next";
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 1), OneMs);
  RunFor(Minute);
  EXPECT_EQ(display.view.actionFailed, u"未能关机：客户端没有所需的特权。") << "said while the task counts down";

  // The refusal is still set, so it is the new arming that clears the old failure text.
  Arm(At(21, 59), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep});
  EXPECT_EQ(display.view.actionFailed, u"") << "until the next due time";
}

TEST_F(SchedulerTest, ATodayOnlyTaskWindowsRefusesEnds) {
  power.refusal = u"客户端没有所需的特权。";
  Arm(At(21, 59), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep});
  RunFor(Minute + Second);
  EXPECT_EQ(display.notice.title, u"Sundrevel：未能休眠");
  // A refusal is not tried again: the task ends just as it does after an action carried out.
  EXPECT_FALSE(task.Enabed) << "today only: ended";
}

}  // namespace
