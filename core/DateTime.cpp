#include "DateTime.h"

#include <cmath>

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

constexpr std::int64_t UnixEpochDay = 25569;  // 1970-01-01 as a day number

// The civil date of a day counted from 1970-01-01.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute,
                         int second, int millisecond) {
  const std::int64_t dayNumber =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochDay;
  const double msOfDay = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
  return static_cast<double>(dayNumber) + msOfDay / MSecsPerDay;
}

DateTimeParts DecodeDateTime(TDateTime moment) {
  // Whole milliseconds first, so that 23:59:59.9996 is the next midnight.
  const double ms = std::nearbyint(moment * MSecsPerDay);
  const double dayNumber = std::floor(ms / MSecsPerDay);
  DateTimeParts parts;
  CivilFromDays(static_cast<std::int64_t>(dayNumber) - UnixEpochDay, parts.year, parts.month, parts.day);
  parts.time = TimeWithinDay((ms - dayNumber * MSecsPerDay) / MSecsPerDay);
  return parts;
}

TDateTime TimeOfDay(TDateTime moment) {
  return moment - std::floor(moment);
}

TimeParts TimeWithinDay(TDateTime value) {
  if (!std::isfinite(value)) return {};
  // nearbyint rounds in the default mode, to nearest with ties to even.
  const double ms = std::fmod(std::nearbyint(std::fabs(value) * MSecsPerDay), MSecsPerDay);
  const auto msOfDay = static_cast<std::int32_t>(ms);
  return TimeParts{
      .hour = msOfDay / 3600000,
      .minute = msOfDay / 60000 % 60,
      .second = msOfDay / 1000 % 60,
      .millisecond = msOfDay % 1000,
  };
}

TDateTime NextOccurrence(TDateTime due, TDateTime now, bool strictlyLater) {
  // The same clock time on today's date; that and the day after are the only
  // candidates. Adding whole days to `due` gives the same double.
  const TDateTime today = std::floor(now) + TimeOfDay(due);
  const bool early = strictlyLater ? today <= now : today < now;
  return early ? today + 1.0 : today;
}

// 1899-12-30, day 0, was a Saturday.
int DayOfWeek(TDateTime moment) {
  const auto day = static_cast<std::int64_t>(std::floor(moment));
  return static_cast<int>(((day + 5) % 7 + 7) % 7);
}

TDateTime NextOccurrenceOn(TDateTime due, TDateTime now, bool strictlyLater, WeekDays days) {
  TDateTime next = NextOccurrence(due, now, strictlyLater);
  for (int day = 0; day < 7 && !(days & (1u << DayOfWeek(next))); ++day) next += 1.0;
  return next;
}
