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

// The test runs in a zone two hours ahead of universal time, with summer
// time from the last Sunday of March to the last Sunday of October (TZ,
// set in tests/CMakeLists.txt).
TEST(SystemServices, LocalTimeIsUniversalTimeAndTheZonesOffsetThroughTheYear) {
  TIME_ZONE_INFORMATION zone{};
  const DWORD which = GetTimeZoneInformation(&zone);
  ASSERT_EQ(zone.Bias, -120) << "not in the test's zone: the offsets below would prove nothing";
  ASSERT_EQ(zone.DaylightBias, -60);

  const LocalClock clock;
  const TDateTime universal = clock.UniversalNow();
  EXPECT_NEAR(universal + FromMilliseconds(clock.LocalOffsetAt(universal)), clock.Now(), 2.0 / 86400);
  const LONG bias = zone.Bias + (which == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
  EXPECT_EQ(clock.LocalOffsetAt(universal), -bias * 60000LL);

  constexpr Milliseconds Hour = 3600 * 1000;
  struct Case {
    const char* what;
    TDateTime universal;
    Milliseconds offset;
  };
  const Case cases[] = {
      {"winter", EncodeDateTime(2026, 1, 15, 12, 0, 0, 0), 2 * Hour},
      {"summer", EncodeDateTime(2026, 7, 15, 12, 0, 0, 0), 3 * Hour},
      {"a second before clocks go forward", EncodeDateTime(2026, 3, 29, 23, 59, 59, 0) - 1.0, 2 * Hour},
      {"as they go forward", EncodeDateTime(2026, 3, 29, 0, 0, 0, 0), 3 * Hour},
      {"a second before they go back", EncodeDateTime(2026, 10, 24, 23, 59, 59, 0), 3 * Hour},
      {"as they go back", EncodeDateTime(2026, 10, 25, 0, 0, 0, 0), 2 * Hour},
  };
  for (const auto& c : cases) EXPECT_EQ(clock.LocalOffsetAt(c.universal), c.offset) << c.what;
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
