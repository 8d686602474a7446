// The warning before the action: the balloon a minute before, and the warning window.
#include "SchedulerFixture.h"

#include <algorithm>
#include <functional>

namespace {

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
}

// The clock set back after the warning: another when the minute comes again.
TEST_F(SchedulerTest, AWarningComesAgainWhenTheClockIsSetBackBeforeItsMinute) {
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

// The warning window comes the set minutes before a shutdown, restart or
// sleep, counts the time down, offers what the user may do (the tests that
// follow), and goes once the moment is put off, the task stopped or the
// action carried out.
TEST_F(SchedulerTest, TheWarningWindowComesTheSetMinutesBeforeAndCountsDown) {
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
  ASSERT_TRUE(display.view.warning);
  EXPECT_EQ(display.view.warning->timeLeft, u"0:04:59");
  EXPECT_EQ(display.warningsShown, 1) << "renewed, not come again";
}

TEST_F(SchedulerTest, TheWarningWindowGoesOncePutOffStoppedOrCarriedOut) {
  scheduler.SetWarningMinutes(5);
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
}

// Postponed to a moment still within the window's minutes, it comes anew at
// once, with the warning sound.
TEST_F(SchedulerTest, PostponedWithinTheWindowsMinutesTheWarningWindowComesAnew) {
  scheduler.SetWarningMinutes(30);
  Arm(At(21, 50), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actShutdown});
  const int shownBefore = display.warningsShown;
  (void)scheduler.Postpone(10);
  ASSERT_TRUE(display.view.warning);
  EXPECT_EQ(display.view.warning->text, u"计算机将于 22:10:00 关机。");
  EXPECT_EQ(display.warningsShown, shownBefore + 1);
}

// Postponed, it comes again before the new moment.
TEST_F(SchedulerTest, PostponedTheWarningWindowComesAgainBeforeTheNewMoment) {
  scheduler.SetWarningMinutes(5);
  Arm(At(21, 56), {.trigger = TriggerKind::ClockTime, .clockTime = At(22, 0), .action = actSleep});
  (void)scheduler.Postpone(10);
  EXPECT_FALSE(display.view.warning);
  RunFor(8 * Minute + 58 * Second);
  EXPECT_FALSE(display.view.warning);
  RunFor(3 * Second);
  EXPECT_TRUE(display.view.warning);
}

// Not before the display goes off; a wait for nobody offers no postponing; a
// locked task offers nothing and says who set it.
TEST_F(SchedulerTest, TheWarningWindowOffersWhatTheTaskAllows) {
  scheduler.SetWarningMinutes(5);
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
}

// A task with a moment: the window's minutes before it, whoever uses the
// computer meanwhile.
TEST_F(SchedulerTest, ATaskWithAMomentWarnsTheWindowsMinutesBeforeWhoeverUsesTheComputer) {
  scheduler.SetWarningMinutes(5);
  Arm(At(10, 0), {.trigger = TriggerKind::Minutes, .minutes = 10, .action = actShutdown});
  const int shownBefore = display.warningsShown;
  for (int second = 1; second < 10 * 60; ++second) {
    if (second % 90 == 0) clock.Input();
    RunFor(Second);
    ASSERT_EQ(display.view.warning.has_value(), SecondsLeft() <= 5 * 60) << ToUtf8(display.view.timeLeft);
  }
  EXPECT_EQ(display.warningsShown, shownBefore + 1);
}

}  // namespace
