// The clock set, a computer that slept, and summer time.
#include "SchedulerFixture.h"

namespace {

TEST_F(SchedulerTest, ADueMomentNoticedLateFiresUpToTwoMinutesThenIsSkipped) {
  struct Case {
    const char* what;
    bool everyDay;
    Milliseconds late;
    bool fires;
  };
  const Case cases[] = {
      {"late by a second", false, Second, true},
      {"late by two minutes", true, 2 * Minute, true},
      {"just over two minutes", false, 2 * Minute + 1, false},
      {"three minutes, every day", true, 3 * Minute, false},
      {"three hours", false, 3 * Hour, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown, .days = c.everyDay ? AllWeekDays : 0});
    clock.Pass(Hour + c.late);  // the computer slept, or the program was held up
    scheduler.TaskTick();
    EXPECT_EQ(Fired(), c.fires);
    EXPECT_EQ(log.back().starts_with("notice "), !c.fires);
    EXPECT_EQ(task.Enabed, c.everyDay);
  }
}

// Asleep through it: an every-day task counts down to tomorrow, stored.
TEST_F(SchedulerTest, ASkippedTaskSaysWhyAndAnEveryDayOneGoesOnToTheNextDay) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actReboot, .days = AllWeekDays});
  clock.Pass(Hour + 3 * Minute);
  scheduler.TimeChanged();  // the computer woke up
  EXPECT_EQ(display.view.dueTime, u"22:00:00");  // tomorrow's
  EXPECT_EQ(log, (EventLog{"left 23:57:00", "hint 离【重启】还剩：23:57:00",
                           "notice 【重启】原定于 22:00:00，当时计算机处于睡眠或休眠状态（或程序未在运行），"
                           "为免在意外的时刻执行，已跳过。下次：22:00:00。"}));
  EXPECT_EQ(display.notice.title, u"Sundrevel：任务已跳过");
  EXPECT_TRUE(task.Enabed);
  EXPECT_NEAR(Stored().LastTime, At(22, 0, 0, 0, 1), OneMs);
  EXPECT_TRUE(Stored().Enabed);
}

// The clock set past it while counting: a today-only task ends, idle.
TEST_F(SchedulerTest, ATodayOnlyTaskTheClockIsSetPastSaysWhyAndEnds) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep});
  TickAt(At(21, 0, 1));
  log.clear();
  clock.SetWallClock(At(23, 0));
  scheduler.TimeChanged();
  EXPECT_EQ(log, (EventLog{"timer off", "due 00:00:00", "action 任务未设置", "left 00:00:00", "hint Sundrevel",
                           "notice 【休眠】原定于 22:00:00，系统时间被调到了这一时刻之后，"
                           "为免在意外的时刻执行，已跳过。任务已结束。"}));
  EXPECT_FALSE(task.Enabed);
}

TEST_F(SchedulerTest, ASleepLongerThanADayDoesNotFireAgainOnWaking) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep, .days = AllWeekDays});
  power.during = [&] { clock.Pass(60 * Hour); };  // wakes two and a half days later
  TickAt(At(22, 0));
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 3), OneMs);
  log.clear();
  TickAt(clock.Now() + 1.0 / 86400);
  EXPECT_EQ(log.size(), 2u);  // time left and hint, no action
}

// A clock time follows the clock: set back, longer to wait; set forward,
// less, and the countdown shows it at once.
TEST_F(SchedulerTest, SettingTheClockMovesAClockTime) {
  Arm(At(10, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(11, 0)});
  clock.SetWallClock(At(9, 0));
  scheduler.TimeChanged();
  EXPECT_EQ(display.view.timeLeft, u"2:00:00");
  clock.SetWallClock(At(10, 50));
  scheduler.TimeChanged();
  EXPECT_EQ(display.view.timeLeft, u"0:10:00");
  EXPECT_EQ(display.view.dueTime, u"11:00:00");
}

// Minutes are real minutes: the due time shown moves with the clock and is
// stored anew; the time left does not.
TEST_F(SchedulerTest, SettingTheClockDoesNotMoveMinutes) {
  Arm(At(10, 0), {.trigger = TriggerKind::Minutes, .minutes = 30});
  clock.Pass(Minute);
  clock.SetWallClock(At(11, 1));
  scheduler.TimeChanged();
  EXPECT_EQ(log, (EventLog{"due 11:30:00", "left 0:29:00", "hint 离【关机】还剩：0:29:00"}));
  EXPECT_NEAR(Stored().LastTime, At(11, 30), OneMs);
  clock.SetWallClock(At(8, 0));
  RunFor(29 * Minute - Second);
  EXPECT_FALSE(Fired());
  RunFor(2 * Second);
  EXPECT_TRUE(Fired());
}

// A zone two hours ahead of universal time, with summer time from 10:36 to
// 11:36 local on 2026-12-15 until the end of the year.
class SummerTimeTest : public SchedulerTest {
 protected:
  SummerTimeTest() {
    clock.standardOffset = 2 * Hour;
    clock.summerFrom = At(8, 36);
    clock.summerUntil = At(0, 0, 0, 0, 17);
  }
};

TEST_F(SummerTimeTest, MinutesAreRealMinutesWhateverTheClockDoes) {
  struct Case {
    const char* what;
    TDateTime armed;        // local
    TDateTime dueShown;     // local, as the window shows it from the start
  };
  const Case cases[] = {
      {"clocks go forward 194 s after arming", At(10, 32, 46), At(11, 37, 46)},
      {"clocks go back 194 s after arming", At(23, 56, 46, 0, 1), At(23, 1, 46, 0, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clock.summerUntil = At(21, 0, 0, 0, 1);  // back at 00:00 summer time on the 17th
    Arm(c.armed, {.trigger = TriggerKind::Minutes, .minutes = 5, .action = actMonitorOff});
    EXPECT_NEAR(task.LastTime, c.dueShown, OneMs);
    EXPECT_EQ(display.view.dueTime, Text(c.dueShown));
    RunFor(5 * Minute - Second);
    EXPECT_FALSE(Fired());
    EXPECT_EQ(display.view.timeLeft, u"0:00:01");
    RunFor(Second + 5);
    EXPECT_TRUE(Fired());
  }
}

TEST_F(SummerTimeTest, AClockTimeIsDueWhenTheClockFirstShowsIt) {
  struct Case {
    const char* what;
    TDateTime armed, clockTime;  // local
    Milliseconds realWait;
    WeekDays days = 0;  // none: today only
  };
  const Case cases[] = {
      {"after clocks went forward", At(10, 31), At(11, 40), 9 * Minute},
      {"in the hour that is skipped", At(10, 31), At(11, 0), 5 * Minute},
      {"in the hour that is skipped, on workdays", At(10, 31), At(11, 0), 5 * Minute, Workdays},
      {"in the hour repeated, from before it", At(23, 30, 0, 0, 1), At(23, 40, 0, 0, 1), 10 * Minute},
      {"after the hour repeated", At(23, 30, 0, 0, 1), At(0, 30, 0, 0, 2), 2 * Hour},
      {"after the hour repeated, Thursdays", At(23, 30, 0, 0, 1), At(0, 30, 0, 0, 2), 2 * Hour, 8},
      {"the next Tuesday, the clocks gone back meanwhile", At(23, 30, 0, 0, 1), At(11, 0), 132 * Hour + 30 * Minute, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clock.summerUntil = At(21, 0, 0, 0, 1);  // 00:00 summer time on the 17th is 23:00 again
    Arm(c.armed, {.trigger = TriggerKind::ClockTime, .clockTime = c.clockTime, .action = actMonitorOff,
                  .days = c.days ? c.days : AllWeekDays});
    EXPECT_EQ(display.view.timeLeft, TimeLeftText(c.realWait));
    RunFor(c.realWait - 1);
    EXPECT_FALSE(Fired());
    RunFor(5);
    EXPECT_TRUE(Fired());
  }
}

TEST_F(SummerTimeTest, AnEveryDayTaskInTheRepeatedHourFiresOnce) {
  clock.summerUntil = At(21, 0, 0, 0, 1);
  Arm(At(23, 0, 0, 0, 1), {.trigger = TriggerKind::ClockTime, .clockTime = At(23, 30, 0, 0, 1),
                           .action = actMonitorOff, .days = AllWeekDays});
  RunFor(30 * Minute + Second);
  EXPECT_TRUE(Fired());
  EXPECT_NEAR(task.LastTime, At(23, 30, 0, 0, 2), OneMs);
  log.clear();
  RunFor(Hour);  // the clock shows 23:30 again
  EXPECT_FALSE(Fired());
  EXPECT_EQ(display.view.timeLeft, u"23:59:59");
}

}  // namespace
