#include <gtest/gtest.h>

#include <cmath>

#include "TaskScheduler.h"
#include "TaskTexts.h"
#include "fakes/FakePlatform.h"
#include "fakes/MemoryRegistry.h"

namespace {

constexpr double OneMs = 1.0 / MSecsPerDay;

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

  void Arm(TDateTime now, const TaskChoice& choice) {
    clock.now = now;
    scheduler.StartTask(choice);
    scheduler.WMTaskStart();
    log.clear();
  }

  void TickAt(TDateTime now) {
    clock.now = now;
    scheduler.TaskTick();
  }

  EventLog log;
  FakeClock clock;
  FakeTimeFormat format;
  RecordingDisplay display{log};
  RecordingPoster poster{log};
  RecordingPower power{log};
  MemoryRegistry registry;
  FixedWindowsVersion windows{6};
  TShutData task;
  TaskScheduler scheduler{task, TaskServices{clock, format, display, poster, power, registry, windows}};
};

TEST_F(SchedulerTest, MinutesFromNowCountDownToTheSecond) {
  clock.now = At(10, 0);
  scheduler.StartTask({.everyDay = false, .useClockTime = false, .minutes = 30, .action = actSleep});
  EXPECT_TRUE(task.Enabed);
  EXPECT_FALSE(task.EveryDay);
  EXPECT_EQ(task.Action, actSleep);
  EXPECT_NEAR(task.LastTime, At(10, 30), OneMs);
  EXPECT_EQ(log, EventLog{"post WM_TASKSTART"});
  EXPECT_EQ(Stored().LastTime, task.LastTime);  // stored as soon as it is armed

  scheduler.WMTaskStart();
  EXPECT_EQ(display.dueTime, u"10:30:00");
  EXPECT_EQ(display.action, u"自动休眠");
  EXPECT_TRUE(display.timerRunning);

  TickAt(At(10, 0, 1, 0));
  EXPECT_EQ(display.timeLeft, u"0:29:59");
  EXPECT_EQ(display.hint, u"离【休眠】还剩：0:29:59");
  TickAt(At(10, 0, 1, 1));
  EXPECT_EQ(display.timeLeft, u"0:29:58");
  EXPECT_EQ(display.hint, u"离【休眠】还剩：0:29:58");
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
    clock.now = c.now;
    scheduler.StartTask({.everyDay = true, .useClockTime = true, .clockValue = c.picker, .action = actReboot});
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
    clock.now = c.now;
    task.Enabed = task.EveryDay = true;
    task.LastTime = c.stored;
    EXPECT_TRUE(scheduler.ResumeTask());
    EXPECT_NEAR(task.LastTime, c.expected, OneMs);
    EXPECT_EQ(log, EventLog{"post WM_TASKSTART"});
  }
  clock.now = At(9, 0);
  task.LastTime = -1e300;
  EXPECT_TRUE(scheduler.ResumeTask());
  EXPECT_GE(task.LastTime, clock.now);
  EXPECT_LT(task.LastTime, clock.now + 1.0);
}

TEST_F(SchedulerTest, ResumeLeavesATaskThatIsNotArmedAlone) {
  clock.now = At(9, 0);
  task.EveryDay = true;
  task.LastTime = At(22, 0, 0, 0, -3);
  EXPECT_FALSE(scheduler.ResumeTask());
  EXPECT_EQ(task.LastTime, At(22, 0, 0, 0, -3));
  EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, ATodayOnlyTaskFiresOnceThenGoesIdle) {
  Arm(At(10, 0), {.everyDay = false, .useClockTime = true, .clockValue = At(10, 0, 5), .action = actReboot});
  TickAt(At(10, 0, 4, 999));
  EXPECT_EQ(display.timeLeft, u"0:00:00");
  log.clear();

  TickAt(At(10, 0, 5, 0));
  EXPECT_EQ(log, (EventLog{"power reboot", "timer off", "left 0:00:00", "hint 离【重启】还剩：0:00:00"}));
  EXPECT_FALSE(task.Enabed);
  EXPECT_EQ(display.dueTime, u"10:00:05");  // still shows the task that fired
  EXPECT_EQ(display.action, u"重新启动");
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
    EXPECT_EQ(display.hint, c.hint);
  }
}

TEST_F(SchedulerTest, ALateTickFiresAtOnceAndShowsHowLongAgo) {
  Arm(At(21, 0), {.useClockTime = true, .clockValue = At(22, 0), .action = actShutdown});
  TickAt(At(1, 0, 0, 0, 1));
  EXPECT_EQ(log.front(), "power shutdown");
  EXPECT_EQ(display.timeLeft, u"3:00:00");
}

TEST_F(SchedulerTest, AnEveryDayTaskGoesOnToTheNextDay) {
  Arm(At(21, 59, 59), {.everyDay = true, .useClockTime = true, .clockValue = At(22, 0), .action = actMonitorOff});
  TickAt(At(22, 0, 0, 300));
  EXPECT_EQ(log, (EventLog{"power monitor off", "due 22:00:00", "left 0:00:00",
                           "hint 离【关闭显示器】还剩：0:00:00"}));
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
  Arm(At(21, 0), {.everyDay = true, .useClockTime = true, .clockValue = At(22, 0), .action = actSleep});
  power.during = [&] { clock.now += 2.5; };  // wakes two and a half days later
  TickAt(At(22, 0));
  EXPECT_NEAR(task.LastTime, At(22, 0, 0, 0, 3), OneMs);
  log.clear();
  TickAt(clock.now + 1.0 / 86400);
  EXPECT_EQ(log.size(), 2u);  // time left and hint, no action
}

TEST_F(SchedulerTest, CancellingInTheMainWindowEndsTheTaskForGood) {
  Arm(At(21, 0), {.everyDay = true, .useClockTime = true, .clockValue = At(22, 0), .action = actReboot});
  TickAt(At(21, 0, 1));
  log.clear();

  scheduler.CancelTask(CancelFrom::MainWindow);
  EXPECT_EQ(log, (EventLog{"timer off", "due 00:00:00", "action 任务未设置", "left 00:00:00"}));
  EXPECT_EQ(display.hint, u"离【重启】还剩：0:59:59");  // the hint keeps its last text
  EXPECT_FALSE(task.Enabed);
  EXPECT_FALSE(task.EveryDay);
  EXPECT_FALSE(Stored().EveryDay);  // the next start does not arm it again
  EXPECT_FALSE(Stored().Enabed);

  log.clear();
  const auto openings = registry.openings.size();
  scheduler.CancelTask(CancelFrom::MainWindow);  // nothing armed: nothing happens
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(registry.openings.size(), openings);
}

TEST_F(SchedulerTest, CancellingInTheSettingsWindowTellsTheMainWindow) {
  Arm(At(21, 0), {.everyDay = true, .useClockTime = true, .clockValue = At(22, 0), .action = actSleep});
  scheduler.CancelTask(CancelFrom::SettingsWindow);
  EXPECT_EQ(log, EventLog{"post WM_TASKSTOP"});
  EXPECT_FALSE(task.Enabed);
  EXPECT_FALSE(Stored().EveryDay);

  log.clear();
  TickAt(At(21, 0, 1));  // a tick before the message only stops the timer
  scheduler.WMTaskStop();
  EXPECT_EQ(log, (EventLog{"timer off", "timer off", "due 00:00:00", "action 任务未设置", "left 00:00:00"}));
}

TEST_F(SchedulerTest, AStoreThatFailsLeavesTheTaskArmed) {
  registry.refuseWriting = true;
  clock.now = At(10, 0);
  try {
    scheduler.StartTask({.minutes = 45});
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.Text(), u"Failed to set data for 'EveryDay'");
  }
  EXPECT_TRUE(task.Enabed);
  EXPECT_EQ(log, EventLog{"post WM_TASKSTART"});
  EXPECT_TRUE(registry.keys.empty());
}

TEST(StorageAccess, KeysAreOpenedWithTheRightMasks) {
  MemoryRegistry registry;
  TShutData task;
  task.LoadSetting(registry);
  task.SaveSetting(registry, FixedWindowsVersion(5));
  task.SaveSetting(registry, FixedWindowsVersion(6));
  task.SaveSetting(registry, FixedWindowsVersion(10));
  ASSERT_EQ(registry.openings.size(), 4u);
  EXPECT_EQ(registry.openings[0].access, 0x20019u);  // KEY_READ
  EXPECT_FALSE(registry.openings[0].forWriting);
  EXPECT_EQ(registry.openings[1].access, 0xF003Fu);  // KEY_ALL_ACCESS
  EXPECT_EQ(registry.openings[2].access, 0x4021Fu);
  EXPECT_EQ(registry.openings[3].access, 0x4021Fu);
  for (const auto& opening : registry.openings) EXPECT_EQ(opening.path, u"Software\\MORVANTEKA\\SUNDREVEL");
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
