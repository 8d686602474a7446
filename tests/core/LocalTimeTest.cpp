/*
 * Checks how 32-bit tick counts that start again at zero after 4294967295 are carried onto a
 * 64-bit scale, and how days become milliseconds within fixed limits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LocalTime.h"

namespace {

TEST(LocalTime, AWrappingCountGoesOnPastItsWrap) {
  WrappingCount count;
  EXPECT_EQ(count.Extend(4294967000u), 4294967000);
  EXPECT_EQ(count.Extend(4294967295u), 4294967295);
  // A count lower than the last one means a wrap: 4294967296 + 704 = 4294968000. An equal count,
  // as in the next call, adds nothing.
  EXPECT_EQ(count.Extend(704u), 4294968000);
  EXPECT_EQ(count.Extend(704u), 4294968000);
  EXPECT_EQ(count.Extend(4294967295u), 8589934591);
  EXPECT_EQ(count.Extend(0u), 8589934592);
}

TEST(LocalTime, MillisecondsAreRoundedAndHeldWithinReason) {
  EXPECT_EQ(ToMilliseconds(1.5), 129600000);
  EXPECT_EQ(ToMilliseconds(-0.4 / MSecsPerDay), 0);
  EXPECT_EQ(FromMilliseconds(ToMilliseconds(46371.25)), 46371.25);
  EXPECT_EQ(ToMilliseconds(1e300), 10000000000000000);
  EXPECT_EQ(ToMilliseconds(-1e300), -10000000000000000);
  // NaN has no place in the range and comes out as the lower limit.
  EXPECT_EQ(ToMilliseconds(std::numeric_limits<double>::quiet_NaN()), -10000000000000000);
}

}  // namespace

namespace {

TEST(LocalTime, TheLastInputComesOnTheSteadyClockAcrossTheTickCountsWrap) {
  struct Case {
    const char* what;
    std::uint32_t input, now;
    Milliseconds steadyNow, expected;
  };
  // The age is the difference modulo 2^32: 704 - 4294967000 gives 1000 ms. An input stamped one
  // millisecond ahead counts as now, but one two hours ahead is taken as nearly a whole round old.
  const Case cases[] = {
      {"a minute ago", 100000, 160000, 5000000, 4940000},
      {"just now", 160000, 160000, 5000000, 5000000},
      {"a second ago, before the count wrapped", 4294967000u, 704, 9000000000, 8999999000},
      {"stamped a millisecond after the count was read", 160001, 160000, 5000000, 5000000},
      {"a millisecond after, across the wrap", 0, 4294967295u, 9000000000, 9000000000},
      {"some 49 days ago", 160000 + 2 * 3600 * 1000, 160000, 9000000000, 9000000000 - 4294967296 + 7200000},
  };
  for (const auto& c : cases) EXPECT_EQ(SteadyMomentOfTicks(c.input, c.now, c.steadyNow), c.expected) << c.what;
}

}  // namespace
