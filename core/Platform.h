#pragma once

#include <cstdint>
#include <string>

#include "DateTime.h"

// What the task core asks of the system it runs on, besides the registry
// and the power actions.

// Real time, and offsets between clocks.
using Milliseconds = std::int64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  // The local wall clock, to the millisecond.
  virtual TDateTime Now() const = 0;
  // The system clock in universal time, counted as local time is. It jumps
  // when the clock is set.
  virtual TDateTime UniversalNow() const = 0;
  // How far the local wall clock is ahead of universal time at a universal
  // moment, by the time zone's rules (summer time included).
  virtual Milliseconds LocalOffsetAt(TDateTime universal) const = 0;
  // Time that passes evenly, sleep and hibernation included, whatever is
  // done to the wall clock. Only differences count.
  virtual Milliseconds SteadyNow() const = 0;
  // When someone last used the keyboard or the mouse, on the steady clock.
  virtual Milliseconds LastInput() const = 0;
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
