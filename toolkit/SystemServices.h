#pragma once

#include <windows.h>

#include "LocalTime.h"
#include "Platform.h"

// A local time as Windows keeps it, and as the program does.
TDateTime DateTimeOf(const SYSTEMTIME& time);
SYSTEMTIME SystemTimeOf(TDateTime moment);

// The system's clocks: the local wall clock (GetLocalTime), universal time,
// the time zone's offsets, and the tick count, which goes on through sleep
// and hibernation; and the last input of this session.
class LocalClock : public Clock {
 public:
  TDateTime Now() const override;
  TDateTime UniversalNow() const override;
  Milliseconds LocalOffsetAt(TDateTime universal) const override;
  Milliseconds SteadyNow() const override;
  Milliseconds LastInput() const override;

 private:
  mutable WrappingCount ticks_;  // GetTickCount64 is not on XP
};

// The user's long time format, from the user's default locale.
class LocaleTimeFormat : public TimeFormat {
 public:
  std::u16string Format(const TimeParts& time) const override;
};

// The version that GetVersionExW reports.
class SystemWindowsVersion : public WindowsVersion {
 public:
  unsigned MajorVersion() const override;
};
