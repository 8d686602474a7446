#pragma once

#include <string>

#include "DateTime.h"

// What the task core asks of the system it runs on, besides the registry
// and the power actions.

class Clock {
 public:
  virtual ~Clock() = default;
  // The local wall clock, to the millisecond.
  virtual TDateTime Now() const = 0;
};

class TimeFormat {
 public:
  virtual ~TimeFormat() = default;
  // A clock time in the user's long time format.
  virtual std::u16string Format(const TimeParts& time) const = 0;
};

class WindowsVersion {
 public:
  virtual ~WindowsVersion() = default;
  // The major version number that the system reports (5 for XP, 6 for Vista).
  virtual unsigned MajorVersion() const = 0;
};
