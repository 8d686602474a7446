#pragma once

#include <cstdint>

// A moment as the program counts it: days since 1899-12-30 00:00, the
// fraction being the local time of day. Adding 1.0 gives the same clock time
// on the next day.
using TDateTime = double;

constexpr double MSecsPerDay = 86400000.0;

// The clock time of a moment or span, as the user's time format shows it.
struct TimeParts {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  bool operator==(const TimeParts&) const = default;
};

// Month and day count from 1; the result is exact for every date from
// 1899-12-30 on.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute,
                         int second, int millisecond);

// A moment's calendar date and clock time, to the millisecond.
struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  TimeParts time;

  bool operator==(const DateTimeParts&) const = default;
};
DateTimeParts DecodeDateTime(TDateTime moment);

// The part of a moment within its day, in [0, 1).
TDateTime TimeOfDay(TDateTime moment);

// The magnitude of a moment or span, rounded to the nearest millisecond (ties
// to even) and taken within one day. A value that is not finite gives zero.
TimeParts TimeWithinDay(TDateTime value);

// The first moment with the clock time of `due`, counted in whole days from
// it, that is not earlier than `now` (or, with `strictlyLater`, that is later
// than `now`). Computed in one step, so any finite value is handled at once.
TDateTime NextOccurrence(TDateTime due, TDateTime now, bool strictlyLater);

// Days of the week as a set: bit 0 Monday, bit 1 Tuesday ... bit 6 Sunday.
using WeekDays = std::uint32_t;
constexpr WeekDays AllWeekDays = 0x7F;
constexpr WeekDays Workdays = 0x1F;  // Monday to Friday

// The day of the week of a moment's date: 0 Monday ... 6 Sunday.
int DayOfWeek(TDateTime moment);

// As NextOccurrence, but only on one of `days` (which holds at least one).
TDateTime NextOccurrenceOn(TDateTime due, TDateTime now, bool strictlyLater, WeekDays days);
