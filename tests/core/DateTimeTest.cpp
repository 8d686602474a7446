/*
 * Pins down moments held as days since midnight of 30 December 1899, with the time of day as the
 * fraction. Encoding and decoding are checked against known day numbers and against each other,
 * and the searches for a next moment run from tables. On the calendar the count runs straight
 * through zero, so -1.5 is noon of 28 December 1899, while TimeWithinDay takes a negative value as
 * a span and reads its magnitude. Later tests lean on earlier ones: the weekday cases build their
 * moments with the encoder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DateTime.h"

namespace {

TEST(DateTime, EncodesDaysSince30December1899) {
  EXPECT_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
  // 1 January 1900 is day 2 and 1900 had no leap day, so 1 March is 2 + 31 + 28 = 61.
  EXPECT_EQ(EncodeDateTime(1900, 3, 1, 0, 0, 0, 0), 61.0);
  EXPECT_EQ(EncodeDateTime(1970, 1, 1, 0, 0, 0, 0), 25569.0);
  EXPECT_EQ(EncodeDateTime(2000, 2, 29, 18, 0, 0, 0), 36585.75);
  EXPECT_EQ(EncodeDateTime(2026, 12, 15, 12, 0, 0, 0), 46371.5);
  EXPECT_NEAR(EncodeDateTime(2026, 12, 15, 23, 59, 59, 999), 46372.0 - 1 / MSecsPerDay, 1e-12);
}

// A value whose product with the milliseconds of a day, as a double, is
// exactly `ms`: found next to ms / MSecsPerDay.
double ValueOfMilliseconds(double ms) {
  // The quotient is rounded, so multiplying it back can miss the wanted product by a last bit, and
  // a tie would then no longer be one.
  double value = ms / MSecsPerDay;
  for (int step = 0; step < 8; ++step) {
    const double product = value * MSecsPerDay;  // a double, also on x87
    if (product == ms) break;
    // The far bound only gives the direction; each pass moves to the neighbouring double.
    value = std::nextafter(value, product < ms ? 1e9 : -1e9);
  }
  return value;
}

TEST(DateTime, TimeWithinDayRoundsTiesToEvenAndDropsWholeDays) {
  struct Case {
    double value;
    TimeParts expected;
  };
  // A tie tests the rounding only when the product is exactly a half, hence the helper: 2000.5
  // goes to 2000 and 2001.5 to 2002. Rounding to milliseconds comes first and the split into
  // seconds after, so 1999.5 shows 2 s but 1999.4 shows 1 s and 999 ms.
  const Case cases[] = {
      {ValueOfMilliseconds(2000.5), {0, 0, 2, 0}},    // tie, down to even
      {ValueOfMilliseconds(2001.5), {0, 0, 2, 2}},    // tie, up to even
      {ValueOfMilliseconds(1999.5), {0, 0, 2, 0}},    // rounded, not truncated
      {-ValueOfMilliseconds(2000.5), {0, 0, 2, 0}},   // the magnitude of a span
      {ValueOfMilliseconds(1999.4), {0, 0, 1, 999}},  // seconds are truncated
      {46371.0 + 22.5 / 24.0, {22, 30, 0, 0}},        // a moment shows its clock time
      {3.0 + 1.0 / 24.0, {1, 0, 0, 0}},               // a span beyond a day
      {-2.25, {6, 0, 0, 0}},
      {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    const TimeParts got = TimeWithinDay(c.value);
    EXPECT_EQ(got, c.expected) << got.hour << ":" << got.minute << ":" << got.second << "."
                               << got.millisecond;
  }
}

TEST(DateTime, NextOccurrenceKeepsTheClockTime) {
  const TDateTime today = 46371.0;  // 2026-12-15
  const TDateTime at0900 = today + 9.0 / 24.0, at2200 = today + 22.0 / 24.0;
  const TDateTime at2300 = today + 23.0 / 24.0;
  struct Case {
    const char* what;
    TDateTime due, now;
    bool strictlyLater;
    TDateTime expected;
  };
  // Only the clock time of the due moment counts, so one five days ahead still gives today's
  // 22:00. Before 1899 the fraction is counted up from the midnight below: -10.25 is 0.75 past
  // -11, which is 18:00, not 6:00.
  const Case cases[] = {
      {"three days ago, resumed in the morning", at2200 - 3, at0900, false, at2200},
      {"three days ago, resumed late", at2200 - 3, at2300, false, at2200 + 1},
      {"exactly now", at2200, at2200, false, at2200},
      {"exactly now, strictly later", at2200, at2200, true, at2200 + 1},
      {"ahead by days", at2200 + 5, at0900, false, at2200},
      {"before 1899", -10.25, at0900, false, today + 0.75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The sums with fractions of a day are rounded, so equality is asked only to 1e-9 day, about
    // 86 microseconds.
    EXPECT_NEAR(NextOccurrence(c.due, c.now, c.strictlyLater), c.expected, 1e-9);
  }
}

// Near 1e17 doubles lie 16 apart, so adding one day leaves the value unchanged and a search going
// day by day would never arrive. The result must still fall within the day that starts now.
TEST(DateTime, NextOccurrenceOfAHugeValueEndsAtOnce) {
  const TDateTime now = 46371.5;
  for (const double due : {-1e300, 1e300, -1e17, 1e17}) {
    const TDateTime next = NextOccurrence(due, now, false);
    EXPECT_GE(next, now);
    EXPECT_LT(next, now + 1.0);
  }
}

}  // namespace

namespace {

TEST(DateTime, DecodesWhatItEncodes) {
  const DateTimeParts cases[] = {
      {1899, 12, 30, {0, 0, 0, 0}},   {1900, 3, 1, {12, 0, 0, 0}},   {2000, 2, 29, {18, 30, 15, 250}},
      {2026, 12, 15, {23, 59, 59, 999}}, {2100, 1, 1, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    const TDateTime moment = EncodeDateTime(c.year, c.month, c.day, c.time.hour, c.time.minute, c.time.second,
                                            c.time.millisecond);
    EXPECT_EQ(DecodeDateTime(moment), c) << c.year << "-" << c.month << "-" << c.day;
  }
  // Rounded to the millisecond across midnight.
  EXPECT_EQ(DecodeDateTime(46372.0 - 0.4 / MSecsPerDay), (DateTimeParts{2026, 12, 16, {0, 0, 0, 0}}));
}

}  // namespace

namespace {

// 2026-12-14 is a Monday.
TDateTime December(int day, int hour, int minute = 0) {
  return EncodeDateTime(2026, 12, day, hour, minute, 0, 0);
}

// Bit 0 is Monday and bit 6 Sunday, the same numbering as DayOfWeek, so 1 << DayOfWeek gives a
// day's bit.
constexpr WeekDays Monday = 1, Wednesday = 4, Friday = 16, Sunday = 64;

TEST(DaysOfTheWeek, EachDateHasItsDay) {
  for (int day = 14; day <= 27; ++day) EXPECT_EQ(DayOfWeek(December(day, 12)), (day - 14) % 7) << day;
  EXPECT_EQ(DayOfWeek(0.0), 5);   // 1899-12-30, a Saturday
  // Rounded down, -1.5 belongs to day -2; cutting towards zero would give day -1, a Friday.
  EXPECT_EQ(DayOfWeek(-1.5), 3);  // 1899-12-28, a Thursday
}

TEST(DaysOfTheWeek, TheNextOccurrenceIsOnAChosenDay) {
  struct Case {
    const char* what;
    WeekDays days;
    TDateTime now, expected;
  };
  const Case cases[] = {
      {"every day, later today", AllWeekDays, December(16, 10), December(16, 22)},
      {"workdays, Friday before its time", Workdays, December(18, 21), December(18, 22)},
      {"workdays, Friday after its time", Workdays, December(18, 23, 30), December(21, 22)},
      {"workdays, Saturday", Workdays, December(19, 10), December(21, 22)},
      {"workdays, Sunday just before midnight", Workdays, December(20, 23, 59), December(21, 22)},
      {"Monday, Wednesday and Friday, from Tuesday", Monday | Wednesday | Friday, December(15, 10), December(16, 22)},
      {"Sunday only, from Monday", Sunday, December(14, 10), December(20, 22)},
      {"Sunday only, on Sunday after its time", Sunday, December(20, 23), December(27, 22)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The due moment of 1 December lends only its 22:00. The comparison is exact, so the result
    // must be the very double that encoding the date directly gives.
    EXPECT_EQ(NextOccurrenceOn(December(1, 22), c.now, false, c.days), c.expected);
  }
  // Exactly its moment: that one, or strictly later the next chosen day's.
  EXPECT_EQ(NextOccurrenceOn(December(18, 22), December(18, 22), false, Workdays), December(18, 22));
  EXPECT_EQ(NextOccurrenceOn(December(18, 22), December(18, 22), true, Workdays), December(21, 22));
  // Each weekday from each other one, for every single chosen day.
  for (int from = 14; from <= 20; ++from) {
    // At 23:00 the day's own 22:00 has passed, so choosing the same weekday gives the longest
    // wait: from Monday the 14th to Monday the 21st at 22:00, 6 days and 23 hours.
    for (int chosen = 0; chosen < 7; ++chosen) {
      const TDateTime next = NextOccurrenceOn(December(1, 22), December(from, 23), false, 1u << chosen);
      EXPECT_EQ(DayOfWeek(next), chosen);
      EXPECT_GT(next, December(from, 23));
      EXPECT_LE(next, December(from, 23) + 7.0);
    }
  }
}

}  // namespace
