// The copy a command starts in the tray: how long the command waits for it,
// and the copy ending again when its caller gave up.
#include <gtest/gtest.h>
#include <windows.h>

#include "CallerWatch.h"
#include "TrayCopy.h"

namespace {

HANDLE Event(bool set) {
  return CreateEventW(nullptr, TRUE, set, nullptr);
}

TEST(TrayCopy, TheCommandWaitsForTheCopyAsLongAsItTakesToComeUp) {
  // Slow to come up, longer than the ten seconds a command once waited:
  // counted in looks, each a tenth of a second apart.
  int looks = 0;
  const HWND window = GetDesktopWindow();
  const UniqueKernelHandle running(Event(false));
  EXPECT_EQ(AwaitStartedCopy(running.get(), LongestTrayStart, [&] { return ++looks == 25 ? window : nullptr; }),
            window);
  EXPECT_GE(LongestTrayStart, 60000u);
  // Started through the shell, the process is not known: the whole time.
  const DWORD start = GetTickCount();
  EXPECT_EQ(AwaitStartedCopy(nullptr, 300, [] { return HWND{}; }), nullptr);
  EXPECT_GE(GetTickCount() - start, 250u);
}

TEST(TrayCopy, TheCommandStopsWaitingWhenTheStartedCopyHasEnded) {
  const UniqueKernelHandle ended(Event(true));
  const DWORD start = GetTickCount();
  int looks = 0;
  EXPECT_EQ(AwaitStartedCopy(ended.get(), LongestTrayStart, [&] { return ++looks, HWND{}; }), nullptr);
  EXPECT_LT(GetTickCount() - start, 2000u);
  EXPECT_EQ(looks, 2) << "one last look: it may have found another copy come up meanwhile";
}

TEST(CallerWatch, ACopyEndsWhenItsCallerEndedWithoutHandingItTheCommand) {
  HANDLE caller = Event(false);
  CallerWatch watch(1234, 0, [&](DWORD) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), caller, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return copy;
  });
  EXPECT_FALSE(watch.GaveUp(500));
  SetEvent(caller);
  EXPECT_TRUE(watch.GaveUp(1000));
  EXPECT_FALSE(watch.GaveUp(1500)) << "once";
  CloseHandle(caller);

  // The command came before the caller ended: the copy stays.
  CallerWatch served(1234, 0, [](DWORD) { return Event(true); });
  served.CommandCame();
  EXPECT_FALSE(served.GaveUp(500));
}

TEST(CallerWatch, ACallerThatCannotBeOpenedIsJudgedByWhyAccessDeniedAsOnWindows) {
  // Ended before the copy came up: no such process.
  CallerWatch gone(1234, 0, [](DWORD) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HANDLE{};
  });
  EXPECT_TRUE(gone.GaveUp(0));

  // An elevated caller that an ordinary copy may not wait on: it has
  // surely given up once the longest hand-over is over, and not before.
  const auto denied = [](DWORD) {
    SetLastError(ERROR_ACCESS_DENIED);
    return HANDLE{};
  };
  CallerWatch elevated(1234, 1000, denied);
  EXPECT_FALSE(elevated.GaveUp(1000 + LongestTrayStart - 1));
  EXPECT_TRUE(elevated.GaveUp(1000 + LongestTrayStart));
  CallerWatch elevatedServed(1234, 1000, denied);
  elevatedServed.CommandCame();
  EXPECT_FALSE(elevatedServed.GaveUp(1000 + LongestTrayStart));
}

}  // namespace
