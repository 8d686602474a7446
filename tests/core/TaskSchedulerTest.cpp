#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "CommandLine.h"
#include "TaskScheduler.h"
#include "Utf.h"
#include "TaskTexts.h"
#include "fakes/FakePlatform.h"
#include "fakes/MemoryRegistry.h"

namespace {

constexpr double OneMs = 1.0 / MSecsPerDay;

constexpr Milliseconds Second = 1000, Minute = 60 * Second, Hour = 60 * Minute;

class SchedulerTest : public ::testing::Test {
 protected:
  // A clock time on 2026-12-15, or some days from it.
  static TDateTime At(int hour, int minute, int second = 0, int ms = 0, int days = 0) {
    return EncodeDateTime(2026, 12, 15, hour, minute, second, ms) + days;
  }

  std::u16string Text(TDateTime value) const { return TimeText(value, format); }

  // The record as the next start of the program would load it.
  TShutData Stored() {
    TShutData stored;
    stored.LoadSetting(registry);
    return stored;
  }

  void Arm(TDateTime now, const Task& choice) {
    clock.PassTo(now);
    (void)scheduler.StartTask(choice);
    scheduler.WMTaskStart();
    sinceTick = 0;
    log.clear();
  }

  void TickAt(TDateTime now) {
    clock.PassTo(now);
    scheduler.TaskTick();
    sinceTick = 0;
  }

  // Ticks as the timer would, each when the last one asked for it, until
  // `span` of real time has passed or the timer stops. Returns each time
  // left shown on the way.
  std::vector<std::string> RunFor(Milliseconds span) {
    std::vector<std::string> shown;
    while (display.timerRunning && span >= display.nextTick - sinceTick) {
      const Milliseconds step = display.nextTick - sinceTick;
      span -= step;
      clock.Pass(step);
      sinceTick = 0;
      const auto before = log.size();
      scheduler.TaskTick();
      for (auto entry = log.begin() + static_cast<std::ptrdiff_t>(before); entry != log.end(); ++entry) {
        if (entry->starts_with("left ")) shown.push_back(entry->substr(5));
      }
    }
    clock.Pass(span);
    sinceTick += span;
    return shown;
  }

  // The whole seconds of the time left on display.
  int SecondsLeft() const {
    int hours = 0, minutes = 0, seconds = 0;
    std::sscanf(ToUtf8(display.view.timeLeft).c_str(), "%d:%d:%d", &hours, &minutes, &seconds);
    return (hours * 60 + minutes) * 60 + seconds;
  }

  bool Fired() const {
    return std::any_of(log.begin(), log.end(), [](const std::string& entry) { return entry.starts_with("power"); });
  }

  Milliseconds sinceTick = 0;  // since the last tick, as the timer counts
  EventLog log;
  FakeClock clock;
  FakeTimeFormat format;
  RecordingDisplay display{log};
  RecordingPoster poster{log};
  RecordingPower power{log};
  MemoryRegistry registry;
  FixedWindowsVersion windows{6};
  TaskStore store{registry, windows};
  TShutData task;
  SteadyActivity activity{clock};
  FakeProcesses processes;
  TaskScheduler scheduler{task, TaskServices{clock, format, display, poster, power, store, activity, processes}};
};

TEST_F(SchedulerTest, MinutesFromNowCountDownToTheSecond) {
  clock.PassTo(At(10, 0));
  (void)scheduler.StartTask({.trigger = TriggerKind::Minutes, .minutes = 30, .action = actSleep});
  EXPECT_TRUE(task.Enabed);
  EXPECT_FALSE(task.EveryDay);
  EXPECT_EQ(task.Action, actSleep);
  EXPECT_NEAR(task.LastTime, At(10, 30), OneMs);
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
  TickAt(At(10, 0, 1, 1));
  EXPECT_EQ(display.view.timeLeft, u"0:29:58");
  EXPECT_EQ(display.view.hint, u"离【休眠】还剩：0:29:58");
}

TEST_F(SchedulerTest, EachTickIsAimedJustPastTheNextWholeSecondLeft) {
  struct Case {
    Milliseconds remaining;
    unsigned delay;
  };
  const Case cases[] = {{1800000, 1}, {1799999, 1000}, {1799400, 401}, {1000, 1}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remaining);
    Arm(At(10, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(11, 0)});
    TickAt(At(11, 0) - c.remaining / MSecsPerDay);
    EXPECT_EQ(display.nextTick, c.delay);
  }
}

TEST_F(SchedulerTest, EverySecondIsShownOnceUpToTheFiring) {
  Arm(At(9, 59, 54, 437), {.trigger = TriggerKind::Minutes, .minutes = 5, .action = actMonitorOff});
  RunFor(5 * Minute - 5 * Second);
  const std::vector<std::string> shown = RunFor(5 * Second + 10);
  // The last second shows 0:00:00, and the firing tick leaves it.
  EXPECT_EQ(shown, (std::vector<std::string>{"0:00:04", "0:00:03", "0:00:02", "0:00:01", "0:00:00"}));
  EXPECT_TRUE(Fired());
  EXPECT_EQ(display.view.hint, u"离【关闭显示器】还剩：0:00:00");

  // A tick that comes a little early finds its second still on display.
  Arm(At(10, 0), {.trigger = TriggerKind::Minutes, .minutes = 5});
  TickAt(At(10, 0, 0, 1));
  EXPECT_EQ(display.view.timeLeft, u"0:04:59");
  log.clear();
  const int published = display.published;
  TickAt(At(10, 0, 0, 995));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(display.published, published) << "nothing changed: nothing shown";
  EXPECT_EQ(display.nextTick, 6u);
}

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
    EXPECT_TRUE(task.EveryDay);
    EXPECT_EQ(task.Action, actReboot);
  }
}

TEST_F(SchedulerTest, ResumeBringsAStoredTaskToItsNextOccurrence) {
  struct Case {
    const char* what;
    TDateTime now, stored, expected;
  };
  const Case cases[] = {
      {"due days ago, resumed before its time", At(9, 0), At(22, 0, 0, 0, -3), At(22, 0)},
      {"due days ago, resumed after its time", At(23, 0), At(22, 0, 0, 0, -3), At(22, 0, 0, 0, 1)},
      {"due later today", At(9, 0), At(22, 0), At(22, 0)},
      {"due within a day", At(9, 0), At(8, 0, 0, 0, 1), At(8, 0, 0, 0, 1)},
      {"due days ahead", At(9, 0), At(22, 0, 0, 0, 5), At(22, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    clock.PassTo(c.now);
    task.Enabed = task.EveryDay = true;
    task.Action = actSleep;
    task.LastTime = c.stored;
    EXPECT_TRUE(scheduler.ResumeTask());
    EXPECT_NEAR(task.LastTime, c.expected, OneMs);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "post WM_TASKSTART");
    EXPECT_EQ(display.notice.title, u"Sundrevel：每天 " + Text(c.expected) + u" 休眠");
  }
  clock.PassTo(At(9, 0));
  task.LastTime = -1e300;
  EXPECT_TRUE(scheduler.ResumeTask());
  EXPECT_GE(task.LastTime, clock.Now());
  EXPECT_LT(task.LastTime, clock.Now() + 1.0);
}

TEST_F(SchedulerTest, ResumeLeavesATaskThatIsNotArmedAlone) {
  clock.PassTo(At(9, 0));
  task.EveryDay = true;
  task.LastTime = At(22, 0, 0, 0, -3);
  EXPECT_FALSE(scheduler.ResumeTask());
  EXPECT_EQ(task.LastTime, At(22, 0, 0, 0, -3));
  EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, ATodayOnlyTaskFiresOnceThenGoesIdle) {
  Arm(At(10, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(10, 0, 5), .action = actReboot});
  TickAt(At(10, 0, 4, 999));
  EXPECT_EQ(display.view.timeLeft, u"0:00:00");
  log.clear();

  TickAt(At(10, 0, 5, 0));
  EXPECT_EQ(log, (EventLog{"power reboot", "timer off"}));
  EXPECT_FALSE(task.Enabed);
  EXPECT_EQ(display.view.timeLeft, u"0:00:00");
  EXPECT_EQ(display.view.hint, u"离【重启】还剩：0:00:00");
  EXPECT_EQ(display.view.dueTime, u"10:00:05");  // still shows the task that fired
  EXPECT_EQ(display.view.action, u"重新启动");
  EXPECT_FALSE(Stored().Enabed);

  log.clear();
  TickAt(At(10, 0, 6, 0));
  EXPECT_EQ(log, EventLog{"timer off"});
}

TEST_F(SchedulerTest, EachActionCodeFiresItsPowerAction) {
  struct Case {
    std::int32_t action;
    const char* fired;
    std::u16string_view hint;
  };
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
    task.Enabed = true;
    task.Action = c.action;
    task.LastTime = At(22, 0);
    TickAt(At(22, 0, 0, 1));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), c.fired);
    EXPECT_EQ(display.view.hint, c.hint);
  }
}

TEST_F(SchedulerTest, AWarningComesAMinuteBeforeAShutdownRestartOrSleep) {
  struct Case {
    const char* what;
    std::int32_t action;
    Milliseconds ahead;
    const char* warnedAfter;  // the entry just before the balloon; none: no balloon
  };
  const Case cases[] = {
      {"restart in five minutes", actReboot, 5 * Minute, "hint 离【重启】还剩：0:00:59"},
      {"sleep in two minutes", actSleep, 2 * Minute, "hint 离【休眠】还剩：0:00:59"},
      {"hibernate in five minutes", actHibernate, 5 * Minute, "hint 离【休眠到硬盘】还剩：0:00:59"},
      {"log off in five minutes", actLogOff, 5 * Minute, "hint 离【注销】还剩：0:00:59"},
      {"shutdown armed 30 s ahead: at once", actShutdown, 30 * Second, "hint 离【关机】还剩：0:00:30"},
      {"an unknown action is a shutdown", 7, 5 * Minute, "hint 离【关机】还剩：0:00:59"},
      {"display off: none", actMonitorOff, 5 * Minute, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    clock.PassTo(At(10, 0));
    (void)scheduler.StartTask({.trigger = TriggerKind::ClockTime, .clockTime = At(10, 0) + c.ahead / MSecsPerDay, .action = c.action});
    scheduler.WMTaskStart();
    sinceTick = 0;
    RunFor(c.ahead - 1);
    const auto notice = std::find_if(log.begin(), log.end(), [](const auto& e) { return e.starts_with("notice"); });
    if (!c.warnedAfter) {
      EXPECT_EQ(notice, log.end());
      continue;
    }
    ASSERT_NE(notice, log.end());
    EXPECT_EQ(*(notice - 1), c.warnedAfter);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& e) { return e.starts_with("notice"); }), 1);
  }
  EXPECT_EQ(display.notice.title, u"Sundrevel：即将关机");
  EXPECT_EQ(display.notice.text,
            u"计算机将于 10:05:00 关机。要推迟，请在托盘图标的菜单中选择“推迟 10 分钟”等；要取消，请选择“停止任务”。");

  // The clock set back after the warning: another when the minute comes again.
  Arm(At(10, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(10, 5), .action = actReboot});
  RunFor(4 * Minute + 30 * Second);
  clock.SetWallClock(At(10, 2));
  scheduler.TimeChanged();
  sinceTick = 0;
  log.clear();
  RunFor(2 * Minute + 30 * Second);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& e) { return e.starts_with("notice"); }), 1);
  EXPECT_FALSE(Fired());
}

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

TEST_F(SchedulerTest, ASkippedTaskSaysWhyAndAnEveryDayOneGoesOnToTheNextDay) {
  // Asleep through it: an every-day task counts down to tomorrow, stored.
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

  // The clock set past it while counting: a today-only task ends, idle.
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

TEST_F(SchedulerTest, ASleepLongerThanADayDoesNotFireAgainOnWaking) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep, .days = AllWeekDays});
  power.during = [&] { clock.Pass(60 * Hour); };  // wakes two and a half days later
  TickAt(At(22, 0));
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 3), OneMs);
  log.clear();
  TickAt(clock.Now() + 1.0 / 86400);
  EXPECT_EQ(log.size(), 2u);  // time left and hint, no action
}

TEST_F(SchedulerTest, CancellingInTheMainWindowEndsTheTaskForGood) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actReboot, .days = AllWeekDays});
  TickAt(At(21, 0, 1));
  log.clear();

  (void)scheduler.CancelTask(CancelFrom::MainWindow);
  // The hint no longer counts for a task that is no more.
  EXPECT_EQ(log, (EventLog{"timer off", "due 00:00:00", "action 任务未设置", "left 00:00:00", "hint Sundrevel"}));
  EXPECT_FALSE(task.Enabed);
  EXPECT_FALSE(task.EveryDay);
  EXPECT_FALSE(Stored().EveryDay);  // the next start does not arm it again
  EXPECT_FALSE(Stored().Enabed);

  log.clear();
  const auto openings = registry.openings.size();
  (void)scheduler.CancelTask(CancelFrom::MainWindow);  // nothing armed: nothing happens
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(registry.openings.size(), openings);
}

TEST_F(SchedulerTest, CancellingInTheSettingsWindowTellsTheMainWindow) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep, .days = AllWeekDays});
  (void)scheduler.CancelTask(CancelFrom::SettingsWindow);
  EXPECT_EQ(log, EventLog{"post WM_TASKSTOP"});
  EXPECT_FALSE(task.Enabed);
  EXPECT_FALSE(Stored().EveryDay);

  log.clear();
  TickAt(At(21, 0, 1));  // a tick before the message only stops the timer
  scheduler.WMTaskStop();
  EXPECT_EQ(log, (EventLog{"timer off", "timer off", "due 00:00:00", "action 任务未设置", "left 00:00:00",
                           "hint Sundrevel"}));
}

// Armed for this run, and said so: it will not come back after a restart.
TEST_F(SchedulerTest, AStoreThatFailsLeavesTheTaskArmedAndSaysSo) {
  registry.refuseWriting = true;
  clock.PassTo(At(10, 0));
  const std::u16string notStored =
      u"任务照常进行，但没能保存下来（Failed to set data for 'EveryDay'）：计算机重新启动后，它不会恢复。";
  EXPECT_EQ(scheduler.StartTask({.minutes = 45, .days = AllWeekDays}), notStored);
  EXPECT_TRUE(task.Enabed);
  EXPECT_EQ(log, EventLog{"post WM_TASKSTART"});
  EXPECT_TRUE(registry.keys.empty());

  // The command line says the same, beside its answer, and exits 0.
  log.clear();
  const CommandReply reply = CarryOut(*ParseCommandLine({u"/sleep", u"/in", u"30"}).command, scheduler, clock);
  EXPECT_EQ(reply.outcome, CommandOutcome::Done);
  EXPECT_FALSE(reply.failed);
  EXPECT_EQ(reply.text, u"今天 10:30:00 休眠，还剩 0:30:00。");
  EXPECT_EQ(reply.warning, notStored);

  // A store the scheduler makes by itself says so in a balloon: the next
  // day of a repeating task that fired.
  scheduler.WMTaskStart();
  (void)scheduler.StartTask({.minutes = 5, .days = AllWeekDays});
  scheduler.WMTaskStart();
  RunFor(5 * Minute + Second);
  EXPECT_TRUE(Fired());
  EXPECT_EQ(display.notice.title, u"Sundrevel：任务没有保存");
  EXPECT_EQ(display.notice.text, notStored);
  EXPECT_TRUE(task.Enabed);
}

TEST_F(SchedulerTest, PostponingMovesThisMomentOnly) {
  // An every-day shutdown at 22:00, put off at the warning by 10 minutes
  // and then by an hour.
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

  // A today-only task of some minutes ends after its postponed moment.
  Arm(At(10, 0), {.trigger = TriggerKind::Minutes, .minutes = 5, .action = actMonitorOff});
  (void)scheduler.Postpone(30);
  EXPECT_FALSE(task.UsualTime);
  RunFor(35 * Minute - Second);
  EXPECT_FALSE(Fired());
  RunFor(2 * Second);
  EXPECT_TRUE(Fired());
  EXPECT_FALSE(task.Enabed);
}

TEST_F(SchedulerTest, APostponedTaskIsStoredSoThatNoCopyActsEarly) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actReboot, .days = AllWeekDays});
  (void)scheduler.Postpone(30);
  // What a copy that knows nothing of postponing reads: no every-day task
  // to take up at the later time day after day, and no earlier moment.
  const auto& stored = registry.keys[std::u16string(TaskKeyPath)];
  EXPECT_EQ(stored.at(u"EveryDay").data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  TShutData older;
  older.LoadSetting(registry);
  EXPECT_NEAR(older.LastTime, At(22, 30), OneMs);
  EXPECT_EQ(older.Action, actReboot);

  // This copy comes back to it: at the postponed moment while it is ahead,
  // at the usual time of the next day once it went by.
  struct Case {
    const char* what;
    TDateTime startedAt, due;
  };
  const Case cases[] = {
      {"started before the postponed moment", At(22, 5), At(22, 30)},
      {"started after it", At(22, 45), At(22, 0, 0, 0, 1)},
      {"started the next morning", At(8, 0, 0, 0, 1), At(22, 0, 0, 0, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TShutData next;
    next.LoadSetting(registry);
    ASSERT_TRUE(next.Enabed);
    EXPECT_TRUE(next.EveryDay);
    clock.PassTo(c.startedAt);
    TaskScheduler resumed(next, TaskServices{clock, format, display, poster, power, store, activity, processes});
    ASSERT_TRUE(resumed.ResumeTask());
    EXPECT_NEAR(next.LastTime, c.due, OneMs);
    EXPECT_EQ(display.notice.title, u"Sundrevel：每天 22:00:00 重启");
  }
  EXPECT_NE(display.notice.text.find(u"推迟"), std::u16string::npos);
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

  // A postponed moment is left out too, for the usual one after it.
  Arm(At(21, 55), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep, .days = AllWeekDays});
  (void)scheduler.Postpone(30);
  TickAt(At(22, 10));
  (void)scheduler.SkipOnce();
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 1), OneMs);
  EXPECT_NEAR(task.UsualTime.value_or(0), At(22, 0), OneMs);  // the moment left out

  // A today-only task has no next day.
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0)});
  EXPECT_FALSE(scheduler.CanSkipOnce());
  (void)scheduler.SkipOnce();
  EXPECT_NEAR(task.LastTime, At(22, 0), OneMs);
}

TEST_F(SchedulerTest, TheComputerStaysAwakeWhileTheMomentIsAtMostSixHoursAway) {
  // An every-day task seven hours ahead: nothing held until six are left.
  Arm(At(15, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep, .days = AllWeekDays});
  EXPECT_FALSE(power.awake);
  RunFor(Hour - Second);
  EXPECT_FALSE(power.awake);
  RunFor(2 * Second);
  EXPECT_TRUE(power.awake);
  // Let go before the sleep, so that it can happen; the next day is far.
  bool awakeDuringAction = true;
  power.during = [&] { awakeDuringAction = power.awake; };
  RunFor(6 * Hour);
  EXPECT_TRUE(Fired());
  EXPECT_FALSE(awakeDuringAction);
  EXPECT_FALSE(power.awake);
  EXPECT_EQ(power.awakeCalls, (std::vector<bool>{true, false}));

  struct Case {
    const char* what;
    std::function<void()> end;
  };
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
  EXPECT_EQ(next.Days, Workdays);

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

  // Some minutes from now on a day it does not repeat on: that clock time
  // on the next chosen day.
  Arm(At(10, 0, 0, 0, 4), {.trigger = TriggerKind::Minutes, .minutes = 30, .days = Workdays});
  EXPECT_NEAR(task.LastTime, At(10, 30, 0, 0, 6), OneMs);
  Arm(At(10, 0, 0, 0, 4), {.trigger = TriggerKind::Minutes, .minutes = 30, .days = 0x60});
  EXPECT_NEAR(task.LastTime, At(10, 30, 0, 0, 4), OneMs);
  EXPECT_EQ(display.view.repeat, u"每周六、日");
}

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

  // Only a task that waits for a quiet computer looks at its work.
  const int reads = activity.reads;
  Arm(At(11, 0), {.trigger = TriggerKind::NobodyThere, .minutes = 5});
  RunFor(Minute);
  EXPECT_EQ(activity.reads, reads);
}

TEST_F(SchedulerTest, AProgramsEndBringsTheActionAMinuteLaterAndLastsForThisRunOnly) {
  processes.Start({40, u"setup.exe"});
  Arm(At(22, 0), {.trigger = TriggerKind::ProgramEnd, .action = actShutdown, .days = AllWeekDays,
                  .program = {u"setup.exe", 0}});
  EXPECT_FALSE(task.EveryDay) << "a program ends once";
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

TEST_F(SchedulerTest, AnIdleTaskCountsOnlyOnItsDaysAndAfterSleepStartsAgain) {
  // Saturday: a workdays idle task waits.
  Arm(At(10, 0, 0, 0, 4), {.trigger = TriggerKind::NobodyThere, .minutes = 5, .days = Workdays});
  RunFor(Hour);
  EXPECT_FALSE(Fired());
  EXPECT_EQ(display.view.timeLeft, u"0:05:00");
  // Monday from midnight on it counts.
  clock.PassTo(At(0, 0, 1, 0, 6));
  RunFor(5 * Minute + Second);
  EXPECT_TRUE(Fired());

  // The computer slept through the quiet spell: on waking it counts afresh,
  // rather than act at once.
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

  // Let go at midnight into a day that does not count.
  Arm(At(23, 50, 0, 0, 3), {.trigger = TriggerKind::NobodyThere, .minutes = 30, .days = Workdays});
  EXPECT_TRUE(power.awake);
  RunFor(15 * Minute);
  EXPECT_FALSE(power.awake);
  EXPECT_FALSE(Fired());
}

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
      TaskStore stored(records, windows);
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

// A skipped day is stored as a postponed one is: it stays skipped however
// often the program starts, and an older copy reads a task of today.
TEST_F(SchedulerTest, ASkippedDayStaysSkippedAcrossRestarts) {
  Arm(At(19, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown, .days = AllWeekDays});
  (void)scheduler.SkipOnce();
  EXPECT_EQ(registry.keys[std::u16string(TaskKeyPath)].at(u"EveryDay").data, (std::vector<std::uint8_t>{0, 0, 0, 0}));

  struct Case {
    const char* what;
    TDateTime startedAt, due;
    std::u16string_view said;
  };
  const Case cases[] = {
      {"the same evening", At(19, 30), At(22, 0, 0, 0, 1), u"跳过的那一次仍然跳过"},
      {"after midnight", At(0, 30, 0, 0, 1), At(22, 0, 0, 0, 1), u"跳过的那一次仍然跳过"},
      {"the day after, its moment gone by unseen", At(23, 0, 0, 0, 1), At(22, 0, 0, 0, 2), u"已随系统启动恢复这一任务。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TShutData next = Stored();
    ASSERT_TRUE(next.Enabed);
    clock.PassTo(c.startedAt);
    TaskScheduler resumed(next, TaskServices{clock, format, display, poster, power, store, activity, processes});
    ASSERT_TRUE(resumed.ResumeTask());
    EXPECT_NEAR(next.LastTime, c.due, OneMs);
    EXPECT_EQ(display.notice.title, u"Sundrevel：每天 22:00:00 关机");
    EXPECT_NE(display.notice.text.find(c.said), std::u16string::npos) << ToUtf8(display.notice.text);
  }

  // Skipping twice leaves out two days.
  Arm(At(19, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown, .days = AllWeekDays});
  (void)scheduler.SkipOnce();
  (void)scheduler.SkipOnce();
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 2), OneMs);
  EXPECT_NEAR(Stored().LastTime, At(22, 0, 0, 0, 2), OneMs);
}

// However far ahead a skipped or postponed moment lies, a restart counts
// down to it, not to the moment that was left out: for a task of one day a
// week skipped days before, as for one of every day.
TEST_F(SchedulerTest, AHeldMomentStaysHeldAcrossRestartsHoweverFarAhead) {
  constexpr WeekDays Friday = 16, TuesdayFriday = 2 | 16;
  struct Case {
    const char* what;
    WeekDays days;
    int skips, postpones;  // postponed by six hours each
    TDateTime restartAt, held;
  };
  // Armed on Tuesday 2026-12-15 at 21:50 for 22:00.
  const Case cases[] = {
      {"Fridays, skipped once", Friday, 1, 0, At(9, 0, 0, 0, 1), At(22, 0, 0, 0, 10)},
      {"Fridays, skipped twice", Friday, 2, 0, At(9, 0, 0, 0, 1), At(22, 0, 0, 0, 17)},
      {"Fridays, skipped once, started on the Friday", Friday, 1, 0, At(23, 0, 0, 0, 3), At(22, 0, 0, 0, 10)},
      {"Tuesdays and Fridays, skipped once", TuesdayFriday, 1, 0, At(23, 0), At(22, 0, 0, 0, 3)},
      {"Tuesdays and Fridays, skipped twice", TuesdayFriday, 2, 0, At(23, 0), At(22, 0, 0, 0, 7)},
      {"every day, skipped once", AllWeekDays, 1, 0, At(23, 0), At(22, 0, 0, 0, 1)},
      {"every day, skipped twice", AllWeekDays, 2, 0, At(23, 0), At(22, 0, 0, 0, 2)},
      {"every day, postponed past the next day's", AllWeekDays, 0, 5, At(23, 0), At(4, 0, 0, 0, 2)},
      {"Fridays, skipped, then postponed", Friday, 1, 1, At(9, 0, 0, 0, 1), At(4, 0, 0, 0, 11)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Arm(At(21, 50), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0),
                     .action = actShutdown, .days = c.days});
    for (int i = 0; i < c.skips; ++i) (void)scheduler.SkipOnce();
    for (int i = 0; i < c.postpones; ++i) (void)scheduler.Postpone(360);
    ASSERT_NEAR(task.LastTime, c.held, OneMs);
    // Quit and started again, twice.
    for (int start = 0; start < 2; ++start) {
      clock.PassTo(c.restartAt + start / 24.0);
      TShutData next = Stored();
      TaskScheduler resumed(next, TaskServices{clock, format, display, poster, power, store, activity, processes});
      ASSERT_TRUE(resumed.ResumeTask());
      EXPECT_NEAR(next.LastTime, c.held, OneMs);
    }
  }
}

// The warning window comes the set minutes before a shutdown, restart or
// sleep, counts the time down, offers what the user may do, and goes once
// the moment is put off, the task stopped or the action carried out.
TEST_F(SchedulerTest, TheWarningWindowComesTheSetMinutesBeforeAndGoesWithTheMoment) {
  scheduler.SetWarningMinutes(5);
  Arm(At(21, 54), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown});
  EXPECT_FALSE(display.view.warning) << "not six minutes before";
  RunFor(Minute);
  ASSERT_TRUE(display.view.warning);
  EXPECT_EQ(*display.view.warning, (Warning{.action = actShutdown,
                                       .title = u"Sundrevel：即将关机",
                                       .text = u"计算机将于 22:00:00 关机。",
                                       .timeLeft = u"0:05:00",
                                       .canPostpone = true,
                                       .canStop = true,
                                       .coming = 1}));
  RunFor(Second);
  EXPECT_EQ(display.view.warning->timeLeft, u"0:04:59");
  EXPECT_EQ(display.warningsShown, 1) << "renewed, not come again";

  struct Case {
    const char* what;
    std::function<void()> answer;
  };
  const Case answers[] = {
      {"postponed", [&] { (void)scheduler.Postpone(10); }},
      {"stopped", [&] { (void)scheduler.CancelTask(CancelFrom::MainWindow); }},
      {"carried out", [&] { RunFor(5 * Minute); }},
  };
  for (const auto& c : answers) {
    SCOPED_TRACE(c.what);
    Arm(At(21, 56), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actReboot});
    ASSERT_TRUE(display.view.warning);
    c.answer();
    EXPECT_FALSE(display.view.warning);
  }
  // Postponed to a moment still within the window's minutes, it comes anew
  // at once, with the warning sound.
  scheduler.SetWarningMinutes(30);
  Arm(At(21, 50), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown});
  const int shownBefore = display.warningsShown;
  (void)scheduler.Postpone(10);
  ASSERT_TRUE(display.view.warning);
  EXPECT_EQ(display.view.warning->text, u"计算机将于 22:10:00 关机。");
  EXPECT_EQ(display.warningsShown, shownBefore + 1);
  scheduler.SetWarningMinutes(5);

  // Postponed, it comes again before the new moment.
  Arm(At(21, 56), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep});
  (void)scheduler.Postpone(10);
  EXPECT_FALSE(display.view.warning);
  RunFor(8 * Minute + 58 * Second);
  EXPECT_FALSE(display.view.warning);
  RunFor(3 * Second);
  EXPECT_TRUE(display.view.warning);

  // Not before the display goes off; a wait for nobody offers no postponing;
  // a locked task offers nothing and says who set it.
  Arm(At(21, 58), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actMonitorOff});
  EXPECT_FALSE(display.view.warning);
  Arm(At(21, 58), {.trigger = TriggerKind::NobodyThere, .minutes = 5, .action = actSleep});
  RunFor(4 * Minute);
  ASSERT_TRUE(display.view.warning);
  EXPECT_EQ(display.view.warning->text, u"计算机将于 22:03:00 休眠。");
  EXPECT_EQ(display.view.warning->note, u"动一下鼠标或键盘即可推迟。");
  EXPECT_FALSE(display.view.warning->canPostpone);
  EXPECT_TRUE(display.view.warning->canStop);
  clock.PassTo(At(21, 55));
  scheduler.ApplyPolicy({.action = actShutdown, .at = {22, 0}, .locked = true});
  scheduler.WMTaskStart();
  ASSERT_TRUE(display.view.warning);
  EXPECT_EQ(display.view.warning->note, u"这一任务由管理员设置，不能停止或更改。");
  EXPECT_FALSE(display.view.warning->canPostpone);
  EXPECT_FALSE(display.view.warning->canStop);
}

// Anyone at the computer (or, for a quiet computer, its work) breaks a quiet
// spell: its warning window comes in the spell's last minute only, whatever
// the window's minutes, goes as soon as the spell is broken, and a pause
// shorter than the spell does not bring it back.
TEST_F(SchedulerTest, AQuietSpellsWarningWindowComesInItsLastMinuteOnly) {
  struct Case {
    TriggerKind trigger;
    int spell, warnMinutes;
  };
  const Case cases[] = {
      {TriggerKind::NobodyThere, 5, 5},   // as long as the window's minutes
      {TriggerKind::NobodyThere, 6, 10},  // shorter
      {TriggerKind::NobodyThere, 30, 5},  // longer
      {TriggerKind::QuietComputer, 6, 10},
      {TriggerKind::QuietComputer, 30, 5},
  };
  int day = 0;  // each case on a day of its own: the clock only goes on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.trigger == TriggerKind::NobodyThere ? "nobody there " : "quiet computer ")
                                    << c.spell << " minutes, window " << c.warnMinutes << " minutes before");
    scheduler.SetWarningMinutes(c.warnMinutes);
    activity.busyShare = 0;
    Arm(At(10, 0, 0, 0, day++), {.trigger = c.trigger, .minutes = c.spell, .action = actShutdown});
    const int shownBefore = display.warningsShown;
    const Milliseconds spell = c.spell * Minute;
    // Second by second: up exactly while at most a minute is left.
    const auto pause = [&](Milliseconds span) {
      for (Milliseconds passed = 0; passed < span; passed += Second) {
        RunFor(Second);
        ASSERT_EQ(display.view.warning.has_value(), SecondsLeft() <= 60) << ToUtf8(display.view.timeLeft);
      }
    };
    const auto breakSpell = [&] {
      if (c.trigger == TriggerKind::NobodyThere) {
        clock.Input();
        RunFor(Second);
      } else {
        activity.busyShare = 0.5;
        RunFor(10 * Second);
        activity.busyShare = 0;
      }
    };

    pause(spell - 30 * Second);
    EXPECT_TRUE(display.view.warning);
    breakSpell();
    EXPECT_FALSE(display.view.warning) << "gone once the spell is broken";
    // A busy spell ends with the last busy reading, up to one reading early.
    const Milliseconds reading = ComputerActivity::ReadingSpan;
    pause(spell - Minute - 2 * reading);
    EXPECT_FALSE(display.view.warning);
    breakSpell();
    EXPECT_EQ(display.warningsShown, shownBefore + 1) << "a pause shorter than the spell brings no window";
    pause(spell - 2 * reading);
    EXPECT_TRUE(display.view.warning);
    EXPECT_EQ(display.warningsShown, shownBefore + 2);
    RunFor(10 * Second);
    EXPECT_TRUE(Fired());
    EXPECT_FALSE(display.view.warning);
  }

  // A task with a moment: the window's minutes before it, whoever uses the
  // computer meanwhile.
  scheduler.SetWarningMinutes(5);
  Arm(At(10, 0, 0, 0, day), {.trigger = TriggerKind::Minutes, .minutes = 10, .action = actShutdown});
  const int shownBefore = display.warningsShown;
  for (int second = 1; second < 10 * 60; ++second) {
    if (second % 90 == 0) clock.Input();
    RunFor(Second);
    ASSERT_EQ(display.view.warning.has_value(), SecondsLeft() <= 5 * 60) << ToUtf8(display.view.timeLeft);
  }
  EXPECT_EQ(display.warningsShown, shownBefore + 1);
}

// When Windows does not carry the action out, the user hears of it, and the
// task goes on as after an action that was carried out.
TEST_F(SchedulerTest, AnActionWindowsRefusesIsSaid) {
  power.refusal = u"客户端没有所需的特权。";
  Arm(At(21, 59), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown, .days = AllWeekDays});
  RunFor(Minute + Second);
  EXPECT_TRUE(Fired());
  EXPECT_EQ(display.notice.title, u"Sundrevel：未能关机");
  EXPECT_EQ(display.notice.text, u"Windows 没有执行【关机】：客户端没有所需的特权。");
  EXPECT_NE(std::find(log.begin(), log.end(), "failed 未能关机：客户端没有所需的特权。"), log.end());
  EXPECT_TRUE(task.Enabed) << "every day: on to the next";
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 1), OneMs);
  RunFor(Minute);
  EXPECT_EQ(display.view.actionFailed, u"未能关机：客户端没有所需的特权。") << "said while the task counts down";

  Arm(At(21, 59), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep});
  EXPECT_EQ(display.view.actionFailed, u"") << "until the next due time";
  RunFor(Minute + Second);
  EXPECT_EQ(display.notice.title, u"Sundrevel：未能休眠");
  EXPECT_FALSE(task.Enabed) << "today only: ended";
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

  // Not locked: stopped or postponed for now, the user's task untouched;
  // a task the user then starts is theirs, and stored.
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

TEST_F(SchedulerTest, CommandsFromTheCommandLineAreCarriedOutOnTheTask) {
  clock.PassTo(At(21, 0));
  const auto run = [&](std::initializer_list<const char16_t*> args) {
    const ParsedCommand parsed = ParseCommandLine(std::vector<std::u16string>(args.begin(), args.end()));
    EXPECT_TRUE(parsed.command) << ToUtf8(parsed.error);
    const CommandReply reply = CarryOut(*parsed.command, scheduler, clock);
    return std::pair{static_cast<int>(reply.outcome), ToUtf8(reply.text)};
  };
  using Reply = std::pair<int, std::string>;
  EXPECT_EQ(run({u"/status"}), (Reply{1, "没有任务。"}));
  EXPECT_EQ(run({u"/postpone", u"10"}), (Reply{1, "没有任务。"}));
  EXPECT_EQ(run({u"/shutdown", u"/at", u"22:30", u"/workdays"}), (Reply{0, "工作日 22:30:00 关机，还剩 1:30:00。"}));
  EXPECT_TRUE(Stored().Enabed) << "stored as from the settings window";
  EXPECT_EQ(run({u"/postpone", u"15"}), (Reply{0, "工作日 22:45:00 关机，还剩 1:45:00。"}));
  EXPECT_EQ(run({u"/status"}), (Reply{0, "工作日 22:45:00 关机，还剩 1:45:00。"}));
  EXPECT_EQ(run({u"/cancel"}), (Reply{0, "任务已停止。"}));
  EXPECT_EQ(run({u"/cancel"}), (Reply{0, "没有任务。"}));
  EXPECT_EQ(run({u"/sleep", u"/idle", u"20"}), (Reply{0, "今天 无人操作 20 分钟 休眠，还剩 0:20:00。"}));
  EXPECT_EQ(run({u"/postpone", u"10"}).first, 1) << "nobody at the computer has no moment to move";
  EXPECT_EQ(run({u"/logoff", u"/in", u"60"}), (Reply{0, "今天 22:00:00 注销，还剩 1:00:00。"}));
  power.hibernateAllowed = false;
  EXPECT_EQ(run({u"/hibernate", u"/at", u"23:00"}),
            (Reply{2, "这台计算机没有开启休眠到硬盘\n输入 sundrevel /? 查看用法。"}));
  EXPECT_EQ(task.Action, actLogOff) << "the task stays as it was";
  power.hibernateAllowed = true;
  EXPECT_EQ(run({u"/hibernate", u"/at", u"23:00"}), (Reply{0, "今天 23:00:00 休眠到硬盘，还剩 2:00:00。"}));
  EXPECT_EQ(run({u"/sleep", u"/afterexit", u"Setup.exe"}), (Reply{2, "没有正在运行的 Setup.exe\n输入 sundrevel /? 查看用法。"}));
  processes.Start({4242, u"setup.exe"});
  EXPECT_EQ(run({u"/sleep", u"/afterexit", u"4242"}), (Reply{0, "今天 等待 进程 4242 结束 休眠，还剩 0:01:00。"}));

  scheduler.ApplyPolicy({.action = actShutdown, .at = {22, 0}, .locked = true});
  for (const auto args : {std::initializer_list<const char16_t*>{u"/restart", u"/in", u"30"},
                          {u"/cancel"}, {u"/postpone", u"30"}}) {
    EXPECT_EQ(run(args), (Reply{3, "这一任务由管理员设置，不能停止或更改。"}));
  }
  EXPECT_EQ(run({u"/status"}), (Reply{0, "每天 22:00:00 关机，还剩 1:00:00（由管理员设置）。"}));
}

TEST(StorageAccess, KeysAreOpenedWithTheRightMasks) {
  MemoryRegistry registry;
  TShutData task;
  task.LoadSetting(registry);
  task.SaveSetting(registry, FixedWindowsVersion(5));
  task.SaveSetting(registry, FixedWindowsVersion(6));
  task.SaveSetting(registry, FixedWindowsVersion(10));
  std::vector<std::uint32_t> reading, writing;
  for (const auto& opening : registry.openings) {
    (opening.forWriting ? writing : reading).push_back(opening.access);
    EXPECT_EQ(opening.path, u"Software\\MORVANTEKA\\SUNDREVEL");
  }
  // Each store reads what it replaces first.
  EXPECT_EQ(reading, std::vector<std::uint32_t>(4, 0x20019u));  // KEY_READ
  EXPECT_EQ(writing, (std::vector<std::uint32_t>{0xF003Fu, 0x4021Fu, 0x4021Fu}));  // KEY_ALL_ACCESS before Vista
}

TEST(StorageAccess, AKeyThatCannotBeOpenedStoresNothing) {
  MemoryRegistry registry;
  registry.refuseWriting = true;
  TShutData task;
  task.EveryDay = true;
  try {
    task.SaveSetting(registry, FixedWindowsVersion(6));
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.Text(), u"Failed to set data for 'EveryDay'");
  }
  EXPECT_TRUE(registry.keys.empty());
}

}  // namespace

namespace {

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

TEST_F(SchedulerTest, SettingTheClockMovesAClockTimeButNotMinutes) {
  // A clock time follows the clock: set back, longer to wait; set forward,
  // less, and the countdown shows it at once.
  Arm(At(10, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(11, 0)});
  clock.SetWallClock(At(9, 0));
  scheduler.TimeChanged();
  EXPECT_EQ(display.view.timeLeft, u"2:00:00");
  clock.SetWallClock(At(10, 50));
  scheduler.TimeChanged();
  EXPECT_EQ(display.view.timeLeft, u"0:10:00");
  EXPECT_EQ(display.view.dueTime, u"11:00:00");

  // Minutes are real minutes: the due time shown moves with the clock and
  // is stored anew; the time left does not.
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

}  // namespace
