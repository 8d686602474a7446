// A window's close: which window is waited for, when its minute after
// starts, and how the scheduler and the command line take it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CommandLine.h"
#include "TaskScheduler.h"
#include "TaskTrigger.h"
#include "Utf.h"
#include "fakes/FakePlatform.h"
#include "TaskBoard.h"
#include "fakes/FakeTaskServices.h"
#include "fakes/MemoryShelf.h"
#include "fakes/MemoryRegistry.h"

namespace {

constexpr Milliseconds Second = 1000, Minute = 60 * Second, Hour = 60 * Minute;

TEST(WindowClose, ATitleHoldsTheTextWithoutRegardToTheCaseOfAToZ) {
  struct Case {
    const char* title;
    const char* text;
    bool holds;
  };
  // Just the 26 Latin letters are folded. "É" and "é" therefore differ, while "Écran DE" matches
  // because its accented letter is the same and "DE" folds to "de".
  const Case cases[] = {
      {"Untitled - Notepad", "notepad", true},
      {"Untitled - Notepad", "UNTITLED - NOTEPAD", true},
      {"Untitled - Notepad", "Notepad2", false},
      {"正在复制 3 个项目", "复制", true},
      {"正在复制 3 个项目", "移动", false},
      {"Écran de veille", "écran", false},  // beyond ASCII, as it is
      {"Écran de veille", "Écran DE", true},
      {"", "a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " / " + c.text);
    EXPECT_EQ(TitleHolds(FromUtf8(c.title), FromUtf8(c.text)), c.holds);
  }
}

// Each second, as the scheduler's ticks look at the trigger; true once the
// moment is known.
bool LookFor(TaskTrigger& trigger, FakeClock& clock, Milliseconds span) {
  // The clock moves before each look, so the first one comes a second after the call. It returns
  // at the look that succeeds, leaving the clock at that second for the checks that follow.
  for (Milliseconds passed = 0; passed < span; passed += Second) {
    clock.Pass(Second);
    if (trigger.Look(ReadClock(clock), false, true)) return true;
  }
  return false;
}

// The window is known by its handle together with its thread, not by its title, once it has been
// found. The cases change one of these at a time, or a different window altogether.
TEST(WindowClose, TheMomentIsAMinuteAfterTheWindowFoundHasClosed) {
  struct Case {
    const char* what;
    std::function<void(FakeWindows&)> change;
    bool closes;
  };
  const Case cases[] = {
      {"it closes", [](FakeWindows& w) { w.Close(0x100); }, true},
      {"its handle given again to another thread's window",
       [](FakeWindows& w) {
         // Handle 0x100 is open again at the next look, but with thread 9 in place of 7. Comparing
         // handles alone would take it for the same window and wait on.
         w.Close(0x100);
         w.Open({{0x100, 9}, u"正在复制 - 另一个"});
       },
       true},
      {"another window with the same title comes on top: not the one waited for",
       [](FakeWindows& w) { w.Open({{0x300, 7}, u"正在复制 2 个项目"}); }, false},
      {"a window below it with the same title closes", [](FakeWindows& w) { w.Close(0x200); }, false},
      {"its title changes", [](FakeWindows& w) { w.open.front().title = u"已完成"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    FakeWindows windows;
    windows.Open({{0x200, 8}, u"正在复制 5 个项目"});
    windows.Open({{0x100, 7}, u"正在复制 3 个项目"});  // on top: the one found
    const auto trigger = WindowCloseTrigger(windows, u"正在复制", Minute);
    // This first look picks the window to wait for, so it has to come before the change. A window
    // closed earlier would count as not found, which starts the minute at once.
    EXPECT_FALSE(trigger->Look(ReadClock(clock), false, true));
    EXPECT_FALSE(trigger->HasMoment());
    EXPECT_EQ(trigger->Remaining(clock, ReadClock(clock), 0.0), Minute) << "the minute after it, all the while";
    // Waiting has no time limit: an hour with the window open brings no moment.
    EXPECT_FALSE(LookFor(*trigger, clock, Hour));

    c.change(windows);
    // Noticed within the few seconds between two looks.
    EXPECT_EQ(LookFor(*trigger, clock, WindowLookEvery), c.closes);
    if (!c.closes) {
      // A further hour shows that the change was truly ignored, not just noticed late.
      EXPECT_FALSE(LookFor(*trigger, clock, Hour));
      continue;
    }
    EXPECT_TRUE(trigger->HasMoment()) << "a moment of the clock now: it can be postponed";
    clock.Pass(20 * Second);
    // LookFor stopped at the second the close was noticed, so 60 - 20 = 40 seconds are left.
    EXPECT_EQ(trigger->Remaining(clock, ReadClock(clock), 0.0), 40 * Second);
    EXPECT_FALSE(trigger->ComesAgain(ReadClock(clock))) << "a window closes once";
  }
}

TEST(WindowClose, TheWindowIsLookedAtEveryFewSecondsAtMost) {
  FakeClock clock;
  FakeWindows windows;
  windows.Open({{0x100, 7}, u"Export"});
  const auto trigger = WindowCloseTrigger(windows, u"export", Minute);
  // The trigger is asked 600 times here, once a second, and must not go through the windows each
  // time.
  EXPECT_FALSE(LookFor(*trigger, clock, 10 * Minute));
  // The margin of two either way leaves room for the look that finds the window and for where the
  // last interval ends.
  EXPECT_LE(windows.looks, 10 * Minute / WindowLookEvery + 2);
  EXPECT_GE(windows.looks, 10 * Minute / WindowLookEvery - 2);
}

// With nothing to wait for, the first look already gives the moment, and the full minute runs from
// that look.
TEST(WindowClose, NoWindowWithTheTitleMeansAMinuteFromNow) {
  FakeClock clock;
  FakeWindows windows;
  windows.Open({{0x100, 7}, u"Untitled - Notepad"});
  const auto trigger = WindowCloseTrigger(windows, u"Calculator", Minute);
  EXPECT_TRUE(trigger->Look(ReadClock(clock), false, true));
  EXPECT_EQ(trigger->Remaining(clock, ReadClock(clock), 0.0), Minute);
}

// The scheduler as the program has it, with windows of the test's.
class WindowCloseTaskTest : public ::testing::Test, protected FakeTaskServices {
 protected:
  static TDateTime At(int hour, int minute) { return EncodeDateTime(2026, 12, 15, hour, minute, 0, 0); }

  // Ticks as the timer asks for them, for `span`.
  void RunFor(Milliseconds span) {
    // The tick's length is read again each round, because TaskTick may ask for another or stop the
    // timer. It is taken from the span and passed on the clock before the tick, while it still has
    // its old value. What remains, shorter than a tick, passes without one.
    while (display.timerRunning && span >= display.nextTick) {
      span -= display.nextTick;
      clock.Pass(display.nextTick);
      scheduler.TaskTick();
    }
    clock.Pass(span);
  }

  // Looks for any log entry that begins with "power", whichever action was carried out.
  bool Fired() const {
    return std::any_of(log.begin(), log.end(), [](const std::string& entry) { return entry.starts_with("power"); });
  }

  // Reads the settings back from the registry into a new object, so it shows what a next start
  // would find, not what the running task holds.
  TShutData Stored() {
    TShutData stored;
    stored.LoadSetting(registry);
    return stored;
  }

  std::pair<int, std::string> Run(std::initializer_list<const char*> args) {
    std::vector<std::u16string> split;
    for (const char* arg : args) split.push_back(FromUtf8(arg));
    const ParsedCommand parsed = ParseCommandLine(split);
    EXPECT_TRUE(parsed.command) << ToUtf8(parsed.error);
    // EXPECT_TRUE does not end the function, so this return keeps a failed parse from being
    // dereferenced below. The -1 matches none of the outcomes the tests expect.
    if (!parsed.command) return {-1, ""};
    const CommandReply reply = CarryOut(*parsed.command, board, clock);
    return {static_cast<int>(reply.outcome), ToUtf8(reply.text)};
  }

  MemoryShelf shelf;
  // The order of these members matters: the board is built on the shelf, and the scheduler is a
  // reference obtained from the board.
  TaskBoard board{task, Services(), shelf};
  TaskScheduler& scheduler = board.Unnamed();
};

TEST_F(WindowCloseTaskTest, TheActionComesAMinuteAfterTheWindowClosedAndLastsForThisRunOnly) {
  windows.Open({{0x100, 7}, u"正在复制 3 个项目"});
  clock.PassTo(At(22, 0));
  (void)scheduler.StartTask({.trigger = TriggerKind::WindowClose, .action = actMonitorOff, .days = AllWeekDays,
                             .window = u"正在复制"});
  scheduler.WMTaskStart();
  // The task was started with all the week's days, yet the window trigger makes it a single one.
  EXPECT_FALSE(task.EveryDay()) << "a window closes once";
  EXPECT_EQ(display.view.repeat, u"等待窗口“正在复制”关闭");
  EXPECT_EQ(display.view.hint, u"离【关闭显示器】还剩：0:01:00（等待窗口“正在复制”关闭）");
  EXPECT_EQ(scheduler.Describe(), u"今天 等待窗口“正在复制”关闭 关闭显示器，还剩 0:01:00。");
  // While the window is open there is no moment to move, so postponing is refused; it becomes
  // possible once the close has been noticed.
  EXPECT_FALSE(scheduler.CanPostpone());
  EXPECT_FALSE(Stored().Enabed) << "stored as no task: it does not come back at the next start";
  EXPECT_FALSE(Stored().EveryDay());
  RunFor(3 * Hour);
  EXPECT_FALSE(Fired());

  windows.Close(0x100);
  // One interval between looks is enough for the scheduler to notice the close. The task then
  // turns into one with a clock time, and the text about waiting goes from the display.
  RunFor(WindowLookEvery);
  EXPECT_EQ(display.view.repeat, u"") << "the moment is known";
  EXPECT_TRUE(scheduler.CanPostpone());
  EXPECT_EQ(task.task.trigger, TriggerKind::ClockTime);
  // The close may have been noticed at any point of the run before, so up to WindowLookEvery of
  // the minute is already gone. With 54 seconds more it must still fall short, which holds while
  // that interval is under six seconds.
  RunFor(54 * Second);
  EXPECT_FALSE(Fired());
  // Two more intervals carry the clock past the end of the minute, even if the close was noticed
  // at the very end of the first run.
  RunFor(2 * WindowLookEvery);
  EXPECT_TRUE(Fired());
  EXPECT_FALSE(task.Enabed);
}

TEST_F(WindowCloseTaskTest, TheCommandLineRefusesATitleThatNoOpenWindowHolds) {
  clock.PassTo(At(21, 0));
  // The command itself parses, as Run checks. The refusal comes when it is carried out against the
  // open windows, with outcome 2 and the usage hint.
  EXPECT_EQ(Run({"/displayoff", "/afterwindow", "notepad"}),
            (std::pair<int, std::string>{2, "没有标题含有“notepad”的窗口\n输入 sundrevel /? 查看用法。"}));
  // A refused command must leave no task behind.
  EXPECT_FALSE(task.Enabed);
  windows.Open({{0x100, 7}, u"Untitled - Notepad"});
  // The same command is accepted once a title holds the text, here "Notepad" for "notepad". The
  // reply names the text as it was typed, not the window's full title.
  EXPECT_EQ(Run({"/displayoff", "/afterwindow", "notepad"}),
            (std::pair<int, std::string>{0, "今天 等待窗口“notepad”关闭 关闭显示器，还剩 0:01:00。"}));
  EXPECT_EQ(task.task.trigger, TriggerKind::WindowClose);
  EXPECT_TRUE(task.task.window == u"notepad");
}

TEST(WindowClose, TheCommandLineTakesTheTextAsGiven) {
  // Parsing alone needs neither a board nor windows, so whether a title is open plays no part in
  // this test.
  const auto parse = [](std::initializer_list<const char*> args) {
    std::vector<std::u16string> split;
    for (const char* arg : args) split.push_back(FromUtf8(arg));
    return ParseCommandLine(split);
  };
  // The option is recognised in any mix of capitals, but the text after it keeps its own capitals
  // and spaces.
  const ParsedCommand parsed = parse({"/sleep", "/AfterWindow", "正在复制 - Notepad"});
  ASSERT_TRUE(parsed.command) << ToUtf8(parsed.error);
  EXPECT_EQ(parsed.command->task.trigger, TriggerKind::WindowClose);
  EXPECT_EQ(parsed.command->task.window, u"正在复制 - Notepad");
  // A missing text and an empty one are both refused, each with its own message.
  EXPECT_EQ(ToUtf8(parse({"/sleep", "/afterwindow"}).error), "/afterwindow 后面缺少窗口标题中的文字");
  EXPECT_EQ(ToUtf8(parse({"/sleep", "/afterwindow", ""}).error), "/afterwindow 需要窗口标题中的文字，而不是：");
  // A second trigger is an error and does not replace the first; the message names the later
  // option.
  EXPECT_EQ(ToUtf8(parse({"/sleep", "/afterwindow", "a", "/afterexit", "b.exe"}).error),
            "只能有一个时间：/afterexit");
}

}  // namespace
