#pragma once

#include "LocalTime.h"

// When the armed task falls due, in real time. Some minutes from now means
// that much real time, whatever the wall clock does meanwhile; a clock time
// means the first moment the wall clock shows it, never earlier.
class DueMoment {
 public:
  // Due when `span` of real time has passed from `now`.
  static DueMoment After(const ClockReading& now, Milliseconds span);
  // Due when the wall clock shows the task's time, from `now` on.
  static DueMoment OnWallClock(const ClockReading& now);

  // Real time left until the task's time `wallTime`; negative once past.
  Milliseconds Remaining(const Clock& clock, const ClockReading& now, TDateTime wallTime) const;
  // What the wall clock will show when the task falls due.
  TDateTime WallTime(const Clock& clock, const ClockReading& now, TDateTime wallTime) const;

 private:
  bool realTime_ = false;
  Milliseconds steadyDue_ = 0;  // with realTime_
  Milliseconds from_ = 0;       // universal; the wall clock is watched from here
};
