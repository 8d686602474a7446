#pragma once

#include "DateTime.h"
#include "Platform.h"

// The wall clock against real time. Universal moments are counted here in
// whole milliseconds, on the same scale as TDateTime (from 1899-12-30).

// Every clock read at one moment.
struct ClockReading {
  Milliseconds universal = 0;
  TDateTime local = 0.0;  // universal plus the offset then in effect
  Milliseconds steady = 0;
  Milliseconds lastInput = 0;  // steady
};
ClockReading ReadClock(const Clock& clock);

// A moment or span in whole milliseconds (rounded), and back. Values beyond
// any plausible date are held at about ±300,000 years.
Milliseconds ToMilliseconds(TDateTime value);
TDateTime FromMilliseconds(Milliseconds value);

// What the wall clock shows at a universal moment.
TDateTime LocalAt(const Clock& clock, Milliseconds universal);

// The first universal moment, not before `from`, at which the wall clock
// shows `local` or a later time. In an hour that summer time repeats this is
// its first showing; in an hour that it skips, the moment of the jump.
Milliseconds FirstShowing(const Clock& clock, TDateTime local, Milliseconds from);

// A moment of a 32-bit tick count that wraps (every 49.7 days), such as the
// last input's, on the steady clock: `ticksNow` and `steadyNow` are read
// together, and the moment lies less than one wrap back, or up to an hour
// ahead (then it is now).
Milliseconds SteadyMomentOfTicks(std::uint32_t ticks, std::uint32_t ticksNow, Milliseconds steadyNow);

// A 32-bit millisecond count that wraps (every 49.7 days) made into one that
// goes on. It must be read at least once in each wrap.
class WrappingCount {
 public:
  Milliseconds Extend(std::uint32_t count);

 private:
  std::uint32_t last_ = 0;
  Milliseconds wraps_ = 0;
};
