// The main window's messages for the task, as the program hands them on.
#include <gtest/gtest.h>

#include "TaskMessages.h"
#include "fakes/FakeTaskServices.h"
#include "fakes/MemoryShelf.h"

namespace {

constexpr Milliseconds Minute = 60 * 1000;

// The fake services are a base class, so they exist before the board is built from them. The
// members' order counts too: the board takes the shelf, and the scheduler is a reference into the
// board.
class TaskMessagesTest : public ::testing::Test, protected FakeTaskServices {
 protected:
  TaskMessagesTest() { HandleTaskMessages(window, board); }

  // An every-day restart at 22:00, armed at 21:00 and counting down.
  void Arm() {
    clock.PassTo(EncodeDateTime(2026, 12, 15, 21, 0, 0, 0));
    (void)scheduler.StartTask({.trigger = TriggerKind::ClockTime,
                         .clockTime = EncodeDateTime(2026, 12, 15, 22, 0, 0, 0), .action = actReboot, .days = AllWeekDays});
    SendMessageW(window.Handle(), WM_TASKSTART, 0, 0);
    // Forgets what arming itself logged, so that a test sees only what came after.
    log.clear();
  }

  MemoryShelf shelf;
  TaskBoard board{task, Services(), shelf};
  TaskScheduler& scheduler = board.Unnamed();
  TCustomControl window{nullptr};
};

TEST_F(TaskMessagesTest, TheTaskStartsAndStopsAsTheSettingsWindowSays) {
  Arm();
  EXPECT_EQ(display.view.dueTime, u"22:00:00");
  EXPECT_EQ(display.view.timeLeft, u"1:00:00");
  (void)scheduler.CancelTask(CancelFrom::SettingsWindow);
  SendMessageW(window.Handle(), WM_TASKSTOP, 0, 0);
  EXPECT_EQ(display.view.action, u"任务未设置");
}

TEST_F(TaskMessagesTest, AClockSetIsLookedAtAtOnce) {
  Arm();
  // Armed at 21:00 with an hour left; at 21:50 ten minutes remain until 22:00. No tick is sent in
  // between, so the message alone must bring the display up to date.
  clock.SetWallClock(EncodeDateTime(2026, 12, 15, 21, 50, 0, 0));
  SendMessageW(window.Handle(), WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(display.view.timeLeft, u"0:10:00");
}

TEST_F(TaskMessagesTest, AComputerThatWokeUpIsLookedAtAtOnce) {
  struct Case {
    const char* what;
    WPARAM event;
    bool lookedAt;
  };
  const Case cases[] = {
      {"woke up by itself", PBT_APMRESUMEAUTOMATIC, true},
      {"woke up for the user", PBT_APMRESUMESUSPEND, true},
      {"about to sleep", PBT_APMSUSPEND, false},
      {"on battery", PBT_APMPOWERSTATUSCHANGE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Arm();
    // 21:00 and 63 minutes is 22:03, three minutes past the restart.
    clock.Pass(63 * Minute);  // asleep through the moment
    // TRUE is the answer to each event, also to those that cause no look at the task.
    EXPECT_EQ(SendMessageW(window.Handle(), WM_POWERBROADCAST, c.event, 0), TRUE);
    // The restart went by unseen: skipped, with a balloon that says why.
    EXPECT_EQ(display.notice.title == u"Sundrevel：任务已跳过", c.lookedAt);
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const auto& e) { return e.starts_with("power"); }));
    // Cleared, or the next case would find this one's balloon.
    display.notice = {};
  }
}

}  // namespace
