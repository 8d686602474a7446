#pragma once

#include <windows.h>

#include "Platform.h"

// A local time as Windows keeps it, and as the program does.
TDateTime DateTimeOf(const SYSTEMTIME& time);
SYSTEMTIME SystemTimeOf(TDateTime moment);

// The local wall clock, from GetLocalTime.
class LocalClock : public Clock {
 public:
  TDateTime Now() const override;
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
