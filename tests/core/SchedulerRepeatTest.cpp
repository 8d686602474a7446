// Repeating tasks: every day, chosen days, postponing and skipping once.
#include "SchedulerFixture.h"

namespace {

TEST_F(SchedulerTest, AnEveryDayTaskGoesOnToTheNextDay) {
  Arm(At(21, 59, 59), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actMonitorOff, .days = AllWeekDays});
  TickAt(At(22, 0, 0, 300));
  EXPECT_EQ(log, (EventLog{"power monitor off", "left 0:00:00", "hint 离【关闭显示器】还剩：0:00:00"}));
  EXPECT_EQ(display.view.dueTime, u"22:00:00");  // tomorrow's
  EXPECT_TRUE(task.Enabed);
  EXPECT_TRUE(display.timerRunning);
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 1), OneMs);
  const TShutData stored = Stored();
  EXPECT_EQ(stored.LastTime, task.LastTime);
  EXPECT_TRUE(stored.Enabed);

  log.clear();
  TickAt(At(22, 0, 1, 300));
  EXPECT_EQ(log, (EventLog{"left 23:59:58", "hint 离【关闭显示器】还剩：23:59:58"}));
}

// An every-day shutdown at 22:00, put off at the warning by 10 minutes and
// then by an hour.
TEST_F(SchedulerTest, PostponingMovesThisMomentOnly) {
  Arm(At(21, 55), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown, .days = AllWeekDays});
  RunFor(4 * Minute + 5 * Second);
  ASSERT_EQ(display.notice.title, u"Sundrevel：即将关机");
  const int forgotten = display.forgotten;
  (void)scheduler.Postpone(10);
  EXPECT_GT(display.forgotten, forgotten);  // a warning still held is of no use now
  EXPECT_EQ(display.view.dueTime, u"22:10:00");
  EXPECT_EQ(display.view.timeLeft, u"0:10:55");
  EXPECT_EQ(display.view.hint, u"离【关机】还剩：0:10:55");
  // The steady clock runs a few ms ahead of the wall clock meanwhile; the
  // moment still moves by the hour exactly.
  clock.steady += 7;
  (void)scheduler.Postpone(60);
  EXPECT_EQ(display.view.dueTime, u"23:10:00");
  EXPECT_NEAR(Stored().LastTime, At(23, 10), OneMs);

  // The warning comes again a minute before the new moment, which it names.
  log.clear();
  RunFor(Hour + 9 * Minute + 57 * Second);  // 23:09:02
  EXPECT_EQ(display.notice.text.substr(0, 14), u"计算机将于 23:10:00");
  EXPECT_FALSE(Fired());
  RunFor(Minute);
  EXPECT_TRUE(Fired());
  // The next day is at the usual time again.
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 1), OneMs);
  EXPECT_EQ(display.view.dueTime, u"22:00:00");
  EXPECT_FALSE(task.UsualTime);
  EXPECT_NEAR(Stored().LastTime, At(22, 0, 0, 0, 1), OneMs);
}

TEST_F(SchedulerTest, APostponedTodayOnlyTaskEndsAfterItsNewMoment) {
  Arm(At(10, 0), {.trigger = TriggerKind::Minutes, .minutes = 5, .action = actMonitorOff});
  (void)scheduler.Postpone(30);
  EXPECT_FALSE(task.UsualTime);
  RunFor(35 * Minute - Second);
  EXPECT_FALSE(Fired());
  RunFor(2 * Second);
  EXPECT_TRUE(Fired());
  EXPECT_FALSE(task.Enabed);
}

TEST_F(SchedulerTest, SkippingOnceGoesOnToTheNextDay) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep, .days = AllWeekDays});
  EXPECT_TRUE(scheduler.CanSkipOnce());
  (void)scheduler.SkipOnce();
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 1), OneMs);
  EXPECT_EQ(display.view.timeLeft, u"25:00:00");
  EXPECT_NEAR(Stored().LastTime, At(22, 0, 0, 0, 1), OneMs);
  RunFor(2 * Hour);
  EXPECT_FALSE(Fired());
}

// A postponed moment is left out too, for the usual one after it.
TEST_F(SchedulerTest, SkippingOnceLeavesOutAPostponedMoment) {
  Arm(At(21, 55), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep, .days = AllWeekDays});
  (void)scheduler.Postpone(30);
  TickAt(At(22, 10));
  (void)scheduler.SkipOnce();
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 1), OneMs);
  EXPECT_NEAR(task.UsualTime.value_or(0), At(22, 0), OneMs);  // the moment left out
}

// A today-only task has no next day.
TEST_F(SchedulerTest, ATodayOnlyTaskIsNotSkipped) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0)});
  EXPECT_FALSE(scheduler.CanSkipOnce());
  (void)scheduler.SkipOnce();
  EXPECT_NEAR(task.LastTime, At(22, 0), OneMs);
}

TEST_F(SchedulerTest, AWorkdaysTaskGoesFromOneWorkdayToTheNext) {
  // Friday 2026-12-18 evening: the next is Monday's.
  Arm(At(21, 0, 0, 0, 3), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown,
                           .days = Workdays});
  EXPECT_EQ(display.view.repeat, u"工作日");
  EXPECT_EQ(display.view.hint, u"离【关机】还剩：1:00:00（工作日）");
  RunFor(Hour + 2 * Second);
  EXPECT_TRUE(Fired());
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 6), OneMs);
  EXPECT_EQ(display.view.timeLeft, u"71:59:58");

  // What is stored: the days in the details, with EveryDay 0 so that a
  // copy that knows nothing of days never shuts down on a Saturday.
  const auto& stored = registry.keys[std::u16string(TaskKeyPath)];
  EXPECT_TRUE(stored.contains(u"Details"));
  EXPECT_EQ(stored.at(u"EveryDay").data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  const TShutData next = Stored();
  EXPECT_TRUE(next.Enabed);
  EXPECT_EQ(next.task.days, Workdays);

  // Started on Saturday, it waits for Monday; skipping Monday's goes to
  // Tuesday's.
  clock.PassTo(At(10, 0, 0, 0, 4));
  TShutData resumed = Stored();
  TaskScheduler later(resumed, TaskServices{clock, format, display, poster, power, store, activity, processes});
  ASSERT_TRUE(later.ResumeTask());
  EXPECT_NEAR(resumed.LastTime, At(22, 0, 0, 0, 6), OneMs);
  EXPECT_EQ(display.notice.title, u"Sundrevel：工作日 22:00:00 关机");
  later.WMTaskStart();
  (void)later.SkipOnce();
  EXPECT_NEAR(resumed.LastTime, At(22, 0, 0, 0, 7), OneMs);
}

// Some minutes from now on a day it does not repeat on: that clock time on
// the next chosen day.
TEST_F(SchedulerTest, SomeMinutesFromNowOnADayItDoesNotRepeatOnGoToTheNextChosenDay) {
  Arm(At(10, 0, 0, 0, 4), {.trigger = TriggerKind::Minutes, .minutes = 30, .days = Workdays});
  EXPECT_NEAR(task.LastTime, At(10, 30, 0, 0, 6), OneMs);
  Arm(At(10, 0, 0, 0, 4), {.trigger = TriggerKind::Minutes, .minutes = 30, .days = 0x60});
  EXPECT_NEAR(task.LastTime, At(10, 30, 0, 0, 4), OneMs);
  EXPECT_EQ(display.view.repeat, u"每周六、日");
}

}  // namespace
