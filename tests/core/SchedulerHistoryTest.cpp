// What the scheduler and the board record of each task: one entry for each
// outcome, with the task, its action, its moment and where it came from.
#include <functional>

#include "SchedulerFixture.h"

#include "CommandLine.h"

namespace {

// Left at its default of 0, days makes a task for today only, which is done after its one moment.
// With AllWeekDays it comes back the next day, as the cases of missing, skipping and postponing
// need.
Task ClockTask(TDateTime at, std::int32_t action, WeekDays days = 0) {
  return {.trigger = TriggerKind::ClockTime, .clockTime = at, .action = action, .days = days};
}

TEST_F(SchedulerTest, EachOutcomeIsRecordedOnceWithItsTaskActionMomentAndOrigin) {
  const Task tonight = ClockTask(At(22, 0), actShutdown);
  const Task nightly = ClockTask(At(22, 0), actReboot, AllWeekDays);
  // One row of the table. A row names in expected only the fields that matter to it; the final
  // comparison takes the entry as a whole.
  struct Case {
    const char* what;
    Task armed;  // at 21:00, then the history starts afresh
    // Only stored while the table is built. The loop runs it once the row's task is armed and the
    // history emptied.
    std::function<void()> act;
    HistoryEntry expected;  // its `at` is the clock's after `act`
  };
  // The moment expected is that of the task after the event for the armed rows, and of the task
  // before it for the others. So a postponed entry keeps 22:00, the moment that was moved, and the
  // 500 minutes asked for are recorded as LongestPostpone.
  const std::vector<Case> cases{
      {"armed in the settings window", tonight, [&] { (void)scheduler.StartTask(ClockTask(At(23, 0), actSleep)); },
       {.action = actSleep, .moment = At(23, 0), .outcome = Outcome::Armed, .origin = Origin::SettingsWindow}},
      {"armed by a command", tonight,
       [&] { (void)CarryOut(*ParseCommandLine({u"/lock", u"/at", u"23:15"}).command, board, clock); },
       {.action = actLock, .moment = At(23, 15), .outcome = Outcome::Armed, .origin = Origin::Command}},
      {"armed by the administrator", tonight, [&] { scheduler.ApplyPolicy({.action = actLogOff, .at = {23, 30}}); },
       {.action = actLogOff, .moment = At(23, 30), .outcome = Outcome::Armed, .origin = Origin::Policy}},
      {"carried out", tonight, [&] { TickAt(At(22, 0)); },
       {.action = actShutdown, .moment = At(22, 0), .outcome = Outcome::CarriedOut}},
      {"refused by Windows", tonight,
       [&] {
         // Set before the tick, because the tick at 22:00 is what asks for the shutdown.
         power.refusal = u"权限不足。";
         TickAt(At(22, 0));
       },
       {.action = actShutdown, .moment = At(22, 0), .outcome = Outcome::Refused, .reason = u"权限不足。"}},
      {"missed while asleep", nightly,
       [&] {
         // From 21:00 this leads to 22:03 without a tick on the way, so the scheduler first learns
         // that 22:00 went by when PowerResumed is called.
         clock.Pass(Hour + 3 * Minute);
         scheduler.PowerResumed();
       },
       {.action = actReboot, .moment = At(22, 0), .outcome = Outcome::Missed, .reason = u"计算机在睡眠中"}},
      {"missed as the clock was set past it", nightly,
       [&] {
         // The moment is passed here by a jump of the wall clock from 21:00 to 22:05, told through
         // TimeChanged. The outcome is the same as after sleep, and only the reason tells the two
         // apart.
         clock.SetWallClock(At(22, 5));
         scheduler.TimeChanged();
       },
       {.action = actReboot,
        .moment = At(22, 0),
        .outcome = Outcome::Missed,
        .reason = u"系统时间被调到了这一时刻之后"}},
      {"skipped from the tray", nightly, [&] { (void)scheduler.SkipOnce(); },
       {.action = actReboot, .moment = At(22, 0), .outcome = Outcome::Skipped, .origin = Origin::Tray}},
      {"postponed by a command", nightly, [&] { (void)scheduler.Postpone(500, Origin::Command); },
       {.action = actReboot,
        .moment = At(22, 0),
        .outcome = Outcome::Postponed,
        .origin = Origin::Command,
        .minutes = TaskScheduler::LongestPostpone}},
      {"stopped from the tray", tonight, [&] { (void)scheduler.CancelTask(CancelFrom::MainWindow); },
       {.action = actShutdown, .moment = At(22, 0), .outcome = Outcome::Stopped, .origin = Origin::Tray}},
      {"stopped in the settings window", tonight, [&] { (void)scheduler.CancelTask(CancelFrom::SettingsWindow); },
       {.action = actShutdown, .moment = At(22, 0), .outcome = Outcome::Stopped, .origin = Origin::SettingsWindow}},
      {"stopped by a command", tonight,
       [&] { (void)CarryOut(*ParseCommandLine({u"/cancel"}).command, board, clock); },
       {.action = actShutdown, .moment = At(22, 0), .outcome = Outcome::Stopped, .origin = Origin::Command}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one fixture, so what the row before left is undone first: the administrator's
    // policy, the armed task and the refusal.
    scheduler.EndPolicy();
    (void)scheduler.CancelTask(CancelFrom::MainWindow);
    power.refusal.clear();
    Arm(At(21, 0), c.armed);
    // Arming records an entry of its own, which would break the count of one below.
    history.entries.clear();
    c.act();
    HistoryEntry expected = c.expected;
    // Read after the event, since some rows move the clock and others leave it at 21:00.
    expected.at = clock.Now();
    ASSERT_EQ(history.entries.size(), 1u);
    EXPECT_NEAR(history.entries[0].at, expected.at, OneMs);
    EXPECT_NEAR(history.entries[0].moment, expected.moment, OneMs);
    // Times are fractions of a day in floating point. They were checked to within a millisecond
    // above, so the recorded ones are copied over and the equality below decides on the remaining
    // fields.
    expected.at = history.entries[0].at;
    expected.moment = history.entries[0].moment;
    EXPECT_EQ(history.entries[0], expected);
  }
  (void)scheduler.CancelTask(CancelFrom::MainWindow);
  history.entries.clear();
  (void)scheduler.CancelTask(CancelFrom::MainWindow);
  EXPECT_TRUE(history.entries.empty()) << "no task, nothing stopped";
}

// The board names each entry after its task, and one left out for a harder
// one close to it says which.
TEST_F(SchedulerTest, TheBoardNamesTheTaskOfEachEntry) {
  clock.PassTo(At(21, 0));
  // Nap is due at 22:00 and the unnamed shutdown at 22:01, close enough for the shutdown to win.
  ASSERT_TRUE(board.StartNamed(u"Nap", ClockTask(At(22, 0), actSleep, AllWeekDays), Origin::Command));
  (void)scheduler.StartTask(ClockTask(At(22, 1), actShutdown), Origin::Tray);
  clock.PassTo(At(21, 59, 59));
  board.Tick();
  clock.PassTo(At(22, 0));
  board.Tick();
  // Two armings in the order they were made, then Nap left out at 22:00. The shutdown has added
  // nothing more, its moment being a minute away.
  ASSERT_EQ(history.entries.size(), 3u);
  EXPECT_EQ(history.entries[0].task, u"Nap");
  EXPECT_EQ(history.entries[0].origin, Origin::Command);
  EXPECT_EQ(history.entries[1].task, u"");
  EXPECT_EQ(history.entries[1].origin, Origin::Tray);
  EXPECT_EQ(history.entries[2].task, u"Nap");
  EXPECT_EQ(history.entries[2].outcome, Outcome::LeftOut);
  EXPECT_EQ(history.entries[2].reason, u"让位于（未命名）的关机");
  EXPECT_FALSE(Fired()) << "left out: not asked of Windows";

  history.entries.clear();
  // Asked for in lower case, the task is still found, and its entry keeps the spelling it was
  // started with.
  EXPECT_EQ(board.RemoveNamed(u"nap", Origin::Command), u"");
  ASSERT_EQ(history.entries.size(), 1u);
  EXPECT_EQ(history.entries[0].task, u"Nap");
  EXPECT_EQ(history.entries[0].outcome, Outcome::Stopped);
  EXPECT_EQ(history.entries[0].origin, Origin::Command);
}

// Asleep over its moment, an every-day task records it missed once, and
// its next day's moment carried out.
TEST_F(SchedulerTest, AMomentSleptThroughIsRecordedMissedOnce) {
  Arm(At(21, 0), ClockTask(At(22, 0), actMonitorOff, AllWeekDays));
  history.entries.clear();
  // From 21:00 to 6:00 the next day, which is the time the missed entry must bear, while its
  // moment stays 22:00.
  clock.Pass(9 * Hour);
  scheduler.PowerResumed();
  // A tick right after waking must not record the same moment a second time.
  scheduler.TaskTick();
  // From 6:00 this runs to 22:00:02, just past the second day's moment.
  RunFor(16 * Hour + 2 * Second);
  ASSERT_EQ(history.entries.size(), 2u);
  EXPECT_EQ(history.entries[0].outcome, Outcome::Missed);
  EXPECT_NEAR(history.entries[0].moment, At(22, 0), OneMs);
  EXPECT_NEAR(history.entries[0].at, At(6, 0, 0, 0, 1), OneMs);
  EXPECT_EQ(history.entries[1].outcome, Outcome::CarriedOut);
  EXPECT_NEAR(history.entries[1].moment, At(22, 0, 0, 0, 1), OneMs);
}

// Windows took the action, but the program still runs two minutes later:
// recorded, said, and asked once more, and only once.
TEST_F(SchedulerTest, ASessionEndThatDidNotComeIsAskedForOnceMore) {
  struct Case {
    std::int32_t action;
    WeekDays days;
    // True for the actions after which the program should no longer be running. Still running
    // after a sleep or a lock is normal, so those are not asked for again.
    bool endsSession;
  };
  const Case cases[] = {
      {actShutdown, 0, true}, {actReboot, AllWeekDays, true}, {actLogOff, 0, true},
      {actSleep, 0, false},   {actLock, AllWeekDays, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(ActionName(c.action)));
    (void)scheduler.CancelTask(CancelFrom::MainWindow);
    Arm(At(21, 0), ClockTask(At(22, 0), c.action, c.days));
    history.entries.clear();
    TickAt(At(22, 0));
    const std::size_t asked = std::count_if(log.begin(), log.end(), [](const auto& e) { return e.starts_with("power"); });
    EXPECT_EQ(asked, 1u);
    // The 10 is in milliseconds: this stops at 22:01:59.990, and the further second below crosses
    // the two-minute mark.
    RunFor(2 * Minute - 10);
    EXPECT_EQ(history.entries.size(), 1u) << "not yet two minutes";
    // Emptied so that Fired sees only a second request, not the one made at 22:00.
    log.clear();
    RunFor(Second);
    ASSERT_EQ(history.entries.size(), c.endsSession ? 2u : 1u);
    EXPECT_EQ(Fired(), c.endsSession);
    if (!c.endsSession) continue;
    EXPECT_EQ(history.entries[1].outcome, Outcome::NotCarriedOut);
    EXPECT_EQ(history.entries[1].action, c.action);
    // The entry keeps the task's own moment, not the time two minutes later when it was written.
    EXPECT_NEAR(history.entries[1].moment, At(22, 0), OneMs);
    EXPECT_EQ(history.entries[1].reason, u"Windows 接受了请求，但两分钟后仍未完成");
    EXPECT_EQ(display.notice.title, u"Sundrevel：" + std::u16string(ActionName(c.action)) + u"没有完成");
    log.clear();
    RunFor(10 * Minute);
    EXPECT_FALSE(Fired()) << "asked once more only";
    EXPECT_EQ(history.entries.size(), 2u);
    // Only the every-day reboot still has a moment to wait for, tomorrow's.
    EXPECT_EQ(display.timerRunning, c.days != 0) << "a task of today stops waiting";
  }
}

TEST_F(SchedulerTest, ASessionEndAskedAgainAndRefusedIsRecordedRefused) {
  Arm(At(21, 0), ClockTask(At(22, 0), actShutdown));
  history.entries.clear();
  TickAt(At(22, 0));
  // Set after the first request was accepted, so only the repeated one is refused. The history
  // then holds three entries: carried out, not carried out, refused.
  power.refusal = u"另一程序阻止了关机。";
  RunFor(2 * Minute + Second);
  ASSERT_EQ(history.entries.size(), 3u);
  EXPECT_EQ(history.entries[1].outcome, Outcome::NotCarriedOut);
  EXPECT_EQ(history.entries[2].outcome, Outcome::Refused);
  EXPECT_EQ(history.entries[2].reason, u"另一程序阻止了关机。");
}

// A change of the user's own task in the meantime has the last word.
TEST_F(SchedulerTest, ASessionEndIsNotAskedAgainOnceTheUserChangedTheTask) {
  Arm(At(21, 0), ClockTask(At(22, 0), actShutdown));
  TickAt(At(22, 0));
  (void)scheduler.StartTask(ClockTask(At(23, 0), actLock));
  log.clear();
  // Runs to 22:05, past the two-minute mark but well before the new task's 23:00, so a power
  // request here could only be the repeated shutdown.
  RunFor(5 * Minute);
  EXPECT_FALSE(Fired());
}

// The moment of a stored task went by while the program was not running:
// missed, then armed again at the start.
TEST_F(SchedulerTest, AMomentThatWentByWhileTheProgramWasNotRunningIsMissed) {
  Arm(At(21, 0), ClockTask(At(22, 0), actShutdown, AllWeekDays));
  clock.PassTo(At(8, 0, 0, 0, 1));
  TShutData loaded = Stored();
  // The second scheduler gets a history of its own, so the arming recorded by the first is not
  // counted. It shares the other fakes.
  MemoryHistory restarted;
  TaskServices services = Services();
  // The services are listed by position, so their order must follow the members of TaskServices.
  // The scheduler works on the loaded record itself, which therefore has to outlive it.
  TaskScheduler next(loaded, {services.clock, services.timeFormat, services.viewer, services.poster, services.power,
                              services.store, services.activity, services.processes, services.windows, restarted});
  // Resumed at 8:00 the next day, it records last night's 22:00 as missed before it arms the same
  // day's 22:00, and the entries below must come in that order.
  EXPECT_TRUE(next.ResumeTask());
  ASSERT_EQ(restarted.entries.size(), 2u);
  EXPECT_EQ(restarted.entries[0].outcome, Outcome::Missed);
  EXPECT_NEAR(restarted.entries[0].moment, At(22, 0), OneMs);
  EXPECT_EQ(restarted.entries[0].reason, u"Sundrevel 没有运行");
  EXPECT_EQ(restarted.entries[1].outcome, Outcome::Armed);
  EXPECT_EQ(restarted.entries[1].origin, Origin::Logon);
  EXPECT_NEAR(restarted.entries[1].moment, At(22, 0, 0, 0, 1), OneMs);
}

}  // namespace
