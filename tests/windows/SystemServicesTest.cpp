#include <windows.h>

#include <gtest/gtest.h>

#include "SystemServices.h"

namespace {

TEST(SystemServices, TheClockReadsLocalDaysSince1899) {
  // Counted another way: through the 100-ns ticks of a FILETIME since 1601.
  SYSTEMTIME local{};
  GetLocalTime(&local);
  FILETIME ticks{};
  SystemTimeToFileTime(&local, &ticks);
  const double sinceYear1601 =
      (static_cast<double>(ticks.dwHighDateTime) * 4294967296.0 + ticks.dwLowDateTime) / 864e9;
  const double expected = sinceYear1601 - 109205.0;  // 1601-01-01 to 1899-12-30
  EXPECT_NEAR(LocalClock().Now(), expected, 2.0 / 86400);
}

TEST(SystemServices, LocalTimeIsUniversalTimeAndTheZonesOffset) {
  const LocalClock clock;
  const TDateTime universal = clock.UniversalNow();
  const TDateTime local = clock.Now();
  EXPECT_NEAR(universal + FromMilliseconds(clock.LocalOffsetAt(universal)), local, 2.0 / 86400);
  TIME_ZONE_INFORMATION zone{};
  const DWORD which = GetTimeZoneInformation(&zone);
  const LONG bias = zone.Bias + (which == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
  EXPECT_EQ(clock.LocalOffsetAt(universal), -bias * 60000LL);
}

TEST(SystemServices, TheSteadyClockCountsMilliseconds) {
  const LocalClock clock;
  const Milliseconds before = clock.SteadyNow();
  Sleep(200);
  const Milliseconds passed = clock.SteadyNow() - before;
  EXPECT_GE(passed, 150);  // the tick count moves in steps of up to 16 ms
  EXPECT_LT(passed, 5000);
}

TEST(SystemServices, TheTimeFormatShowsNoMilliseconds) {
  const std::u16string text = LocaleTimeFormat().Format({.hour = 10, .minute = 29, .second = 59, .millisecond = 999});
  EXPECT_NE(text.find(u"10:29:59"), std::u16string::npos) << std::string(text.begin(), text.end());
  EXPECT_EQ(text.find(u"999"), std::u16string::npos);
}

}  // namespace
