#include "DueMoment.h"

DueMoment DueMoment::After(const ClockReading& now, Milliseconds span) {
  DueMoment due;
  due.realTime_ = true;
  due.steadyDue_ = now.steady + span;
  due.from_ = now.universal;
  return due;
}

DueMoment DueMoment::OnWallClock(const ClockReading& now) {
  DueMoment due;
  due.from_ = now.universal;
  return due;
}

Milliseconds DueMoment::Remaining(const Clock& clock, const ClockReading& now, TDateTime wallTime) const {
  if (realTime_) return steadyDue_ - now.steady;
  return FirstShowing(clock, wallTime, from_) - now.universal;
}

TDateTime DueMoment::WallTime(const Clock& clock, const ClockReading& now, TDateTime wallTime) const {
  if (!realTime_) return wallTime;
  return LocalAt(clock, now.universal + (steadyDue_ - now.steady));
}
