/*
 * Holds one of three kinds of due moment, chosen by the factory that made it: a steady-clock
 * deadline, a wall-clock watch from a universal start, or a quiet spell. Remaining measures each
 * kind on its own clock.
 */
#include "DueMoment.h"

#include <algorithm>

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

DueMoment DueMoment::WhenIdle(const ClockReading& now, Milliseconds span, bool computer) {
  DueMoment due;
  due.idle_ = true;
  due.computer_ = computer;
  due.span_ = span;
  due.StartQuietSpell(now, false);
  return due;
}

void DueMoment::StartQuietSpell(const ClockReading& now, bool afterAction) {
  quietFrom_ = now.steady;
  awaitingReturn_ = afterAction;
}

Milliseconds DueMoment::Remaining(const Clock& clock, const ClockReading& now, TDateTime wallTime) const {
  if (idle_) {
    // Without activity after the action the whole span stays left, so the same quiet spell cannot
    // bring the action twice.
    if (awaitingReturn_ && LastActivity(now) <= quietFrom_) return span_;
    // Span 600000, input at 1000, spell from 5000, now 65000: 540000 is left.
    return span_ - (now.steady - std::max(LastActivity(now), quietFrom_));
  }
  if (realTime_) return steadyDue_ - now.steady;
  return FirstShowing(clock, wallTime, from_) - now.universal;
}

TDateTime DueMoment::WallTime(const Clock& clock, const ClockReading& now, TDateTime wallTime) const {
  if (idle_) return LocalAt(clock, now.universal + Remaining(clock, now, wallTime));
  if (!realTime_) return wallTime;
  return LocalAt(clock, now.universal + (steadyDue_ - now.steady));
}
