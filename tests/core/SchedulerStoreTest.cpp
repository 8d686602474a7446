// The task stored, and taken up again at the next start.
#include "SchedulerFixture.h"

#include "CommandLine.h"

namespace {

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
    task.Enabed = true;
    task.task.days = AllWeekDays;
    task.task.action = actSleep;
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
  task.task.days = AllWeekDays;
  task.LastTime = At(22, 0, 0, 0, -3);
  EXPECT_FALSE(scheduler.ResumeTask());
  EXPECT_EQ(task.LastTime, At(22, 0, 0, 0, -3));
  EXPECT_TRUE(log.empty());
}

// What is said of a task that could not be stored: armed for this run, it
// will not come back after a restart.
const std::u16string NotStored =
    u"任务照常进行，但没能保存下来（Failed to set data for 'EveryDay'）：计算机重新启动后，它不会恢复。";

TEST_F(SchedulerTest, AStoreThatFailsLeavesTheTaskArmedAndSaysSo) {
  registry.refuseWriting = true;
  clock.PassTo(At(10, 0));
  EXPECT_EQ(scheduler.StartTask({.minutes = 45, .days = AllWeekDays}), NotStored);
  EXPECT_TRUE(task.Enabed);
  EXPECT_EQ(log, EventLog{"post WM_TASKSTART"});
  EXPECT_TRUE(registry.keys.empty());
}

// The command line says the same, beside its answer, and exits 0.
TEST_F(SchedulerTest, ACommandWhoseTaskIsNotStoredSaysSoAndIsDone) {
  registry.refuseWriting = true;
  clock.PassTo(At(10, 0));
  const ParsedCommand sleepSoon = ParseCommandLine({u"/sleep", u"/in", u"30"});
  ASSERT_TRUE(sleepSoon.command) << ToUtf8(sleepSoon.error);
  const CommandReply reply = CarryOut(*sleepSoon.command, board, clock);
  EXPECT_EQ(reply.outcome, CommandOutcome::Done);
  EXPECT_FALSE(reply.failed);
  EXPECT_EQ(reply.text, u"今天 10:30:00 休眠，还剩 0:30:00。");
  EXPECT_EQ(reply.warning, NotStored);
}

// A store the scheduler makes by itself says so in a balloon: the next day
// of a repeating task that fired.
TEST_F(SchedulerTest, AStoreOfTheNextDayThatFailsIsSaidInABalloon) {
  registry.refuseWriting = true;
  clock.PassTo(At(10, 0));
  (void)scheduler.StartTask({.minutes = 5, .days = AllWeekDays});
  scheduler.WMTaskStart();
  RunFor(5 * Minute + Second);
  EXPECT_TRUE(Fired());
  EXPECT_EQ(display.notice.title, u"Sundrevel：任务没有保存");
  EXPECT_EQ(display.notice.text, NotStored);
  EXPECT_TRUE(task.Enabed);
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
  EXPECT_EQ(older.Action(), actReboot);
}

// This copy comes back to it: at the postponed moment while it is ahead, at
// the usual time of the next day once it went by.
TEST_F(SchedulerTest, APostponedTaskComesBackAtItsMomentOrTheNextDaysUsualTime) {
  Arm(At(21, 0), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actReboot, .days = AllWeekDays});
  (void)scheduler.Postpone(30);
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
    EXPECT_TRUE(next.EveryDay());
    clock.PassTo(c.startedAt);
    TaskScheduler resumed(next, TaskServices{clock, format, display, poster, power, store, activity, processes});
    ASSERT_TRUE(resumed.ResumeTask());
    EXPECT_NEAR(next.LastTime, c.due, OneMs);
    EXPECT_EQ(display.notice.title, u"Sundrevel：每天 22:00:00 重启");
  }
  EXPECT_NE(display.notice.text.find(u"推迟"), std::u16string::npos);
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
}

TEST_F(SchedulerTest, SkippingTwiceLeavesOutTwoDays) {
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
  task.task.days = AllWeekDays;
  try {
    task.SaveSetting(registry, FixedWindowsVersion(6));
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.Text(), u"Failed to set data for 'EveryDay'");
  }
  EXPECT_TRUE(registry.keys.empty());
}

}  // namespace
