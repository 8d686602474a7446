/*
 * Reads the clock, the last input, the time format and the Windows version from the system. Wall
 * times pass through SYSTEMTIME by way of DateTimeOf and SystemTimeOf, while SteadyNow and
 * LastInput both feed the tick count to the shared ticks_.
 */
#include "SystemServices.h"

#include <windows.h>

#include "TaskTexts.h"
#include "WideText.h"

TDateTime DateTimeOf(const SYSTEMTIME& time) {
  return EncodeDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
                        time.wMilliseconds);
}

SYSTEMTIME SystemTimeOf(TDateTime moment) {
  const DateTimeParts parts = DecodeDateTime(moment);
  // The day of the week stays 0 whatever the date.
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(parts.year);
  time.wMonth = static_cast<WORD>(parts.month);
  time.wDay = static_cast<WORD>(parts.day);
  time.wHour = static_cast<WORD>(parts.time.hour);
  time.wMinute = static_cast<WORD>(parts.time.minute);
  time.wSecond = static_cast<WORD>(parts.time.second);
  time.wMilliseconds = static_cast<WORD>(parts.time.millisecond);
  return time;
}

TDateTime LocalClock::Now() const {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return DateTimeOf(now);
}

TDateTime LocalClock::UniversalNow() const {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  return DateTimeOf(now);
}

Milliseconds LocalClock::LocalOffsetAt(TDateTime universal) const {
  const SYSTEMTIME moment = SystemTimeOf(universal);
  SYSTEMTIME local{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &moment, &local)) return 0;
  // Both times have been through SYSTEMTIME, so the same rounding is in each and cancels out. A
  // zone eight hours ahead gives 28,800,000; a failed conversion counts as no offset.
  return ToMilliseconds(DateTimeOf(local) - DateTimeOf(moment));
}

Milliseconds LocalClock::SteadyNow() const {
  return ticks_.Extend(GetTickCount());
}

// Unknown, it counts as now: nobody is taken to be away.
Milliseconds LocalClock::LastInput() const {
  LASTINPUTINFO input{};
  input.cbSize = sizeof input;
  // One reading serves both as the tick count and as the steady moment, so that the input's ticks
  // are compared with the very instant `steady` stands for.
  const DWORD ticks = GetTickCount();
  const Milliseconds steady = ticks_.Extend(ticks);
  if (!GetLastInputInfo(&input)) return steady;
  return SteadyMomentOfTicks(input.dwTime, ticks, steady);
}

std::u16string LocaleTimeFormat::Format(const TimeParts& time) const {
  SYSTEMTIME clock{};
  // Only the time is formatted; a fixed valid date fills the rest of the structure.
  clock.wYear = 2000;
  clock.wMonth = 1;
  clock.wDay = 1;
  clock.wHour = static_cast<WORD>(time.hour);
  clock.wMinute = static_cast<WORD>(time.minute);
  clock.wSecond = static_cast<WORD>(time.second);
  clock.wMilliseconds = static_cast<WORD>(time.millisecond);
  // GetTimeFormatEx is not on XP.
  wchar_t text[80];
  const int length = GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &clock, nullptr, text, 80);
  // The length counts the terminating null: a text of 7 characters returns 8.
  if (length > 0) return Utf16(std::wstring_view(text, static_cast<std::size_t>(length) - 1));
  return Digits(time.hour, 2) + u':' + Digits(time.minute, 2) + u':' + Digits(time.second, 2);
}

unsigned SystemWindowsVersion::MajorVersion() const {
  // The size must be set before the call. From Windows 8.1 on, the version reported depends on
  // what the program's manifest declares; a failed call leaves 0.
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(&version);
  return version.dwMajorVersion;
}
