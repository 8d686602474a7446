#pragma once

#include "LocalTime.h"

// When the armed task falls due, in real time. Some minutes from now means
// that much real time, whatever the wall clock does meanwhile; a clock time
// means the first moment the wall clock shows it, never earlier; nobody at
// the computer means a quiet spell of that length.
class DueMoment {
 public:
  // Due when `span` of real time has passed from `now`.
  static DueMoment After(const ClockReading& now, Milliseconds span);
  // Due when the wall clock shows the task's time, from `now` on.
  static DueMoment OnWallClock(const ClockReading& now);
  // Due when nobody has used the keyboard or the mouse for `span` (or, for
  // `computer`, the computer has not been at work), counted from `now` at
  // the earliest.
  static DueMoment WhenIdle(const ClockReading& now, Milliseconds span, bool computer = false);

  bool Idle() const { return idle_; }
  // A quiet spell counts afresh from `now`; after the action, only once
  // someone is back (until then the whole span is left).
  void StartQuietSpell(const ClockReading& now, bool afterAction);

  // Real time left until the task's time `wallTime`; negative once past.
  Milliseconds Remaining(const Clock& clock, const ClockReading& now, TDateTime wallTime) const;
  // What the wall clock will show when the task falls due.
  TDateTime WallTime(const Clock& clock, const ClockReading& now, TDateTime wallTime) const;

 private:
  // The last moment a quiet spell was broken: the user's input, or the
  // computer's work.
  Milliseconds LastActivity(const ClockReading& now) const { return computer_ ? now.lastBusy : now.lastInput; }

  bool realTime_ = false;
  Milliseconds steadyDue_ = 0;  // with realTime_
  Milliseconds from_ = 0;       // universal; the wall clock is watched from here
  bool idle_ = false;
  bool computer_ = false;       // with idle_
  Milliseconds span_ = 0;        // with idle_
  Milliseconds quietFrom_ = 0;   // steady; a quiet spell starts here at the earliest
  bool awaitingReturn_ = false;  // the action came; nobody has been back since
};
