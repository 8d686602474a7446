#include "LocalTime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Limit = 1e16;  // ms, some 300,000 years

Milliseconds Offset(const Clock& clock, Milliseconds universal) {
  return clock.LocalOffsetAt(FromMilliseconds(universal));
}

// The first moment in (after, until] whose offset differs from the one at
// `after`; there is one. Offsets change at most once in a day.
Milliseconds NextChange(const Clock& clock, Milliseconds after, Milliseconds until) {
  const Milliseconds before = Offset(clock, after);
  while (until - after > 1) {
    const Milliseconds middle = after + (until - after) / 2;
    (Offset(clock, middle) == before ? after : until) = middle;
  }
  return until;
}

}  // namespace

ClockReading ReadClock(const Clock& clock) {
  ClockReading now;
  now.universal = ToMilliseconds(clock.UniversalNow());
  now.local = LocalAt(clock, now.universal);
  now.steady = clock.SteadyNow();
  // An input stamped after the steady clock was read happened now.
  now.lastInput = std::min(clock.LastInput(), now.steady);
  return now;
}

Milliseconds SteadyMomentOfTicks(std::uint32_t ticks, std::uint32_t ticksNow, Milliseconds steadyNow) {
  // A moment a little after `ticksNow` (stamped after it was read, or by a
  // program that makes up its input) is now, not almost a wrap back.
  constexpr std::uint32_t AheadAtMost = 60 * 60 * 1000;
  if (static_cast<std::uint32_t>(ticks - ticksNow) <= AheadAtMost) return steadyNow;
  return steadyNow - static_cast<std::uint32_t>(ticksNow - ticks);  // unsigned: across the wrap too
}

Milliseconds ToMilliseconds(TDateTime value) {
  const double ms = std::nearbyint(value * MSecsPerDay);
  if (!(ms > -Limit)) return static_cast<Milliseconds>(-Limit);  // NaN too
  return static_cast<Milliseconds>(std::min(ms, Limit));
}

TDateTime FromMilliseconds(Milliseconds value) {
  return static_cast<double>(value) / MSecsPerDay;
}

TDateTime LocalAt(const Clock& clock, Milliseconds universal) {
  return FromMilliseconds(universal + Offset(clock, universal));
}

Milliseconds FirstShowing(const Clock& clock, TDateTime local, Milliseconds from) {
  const Milliseconds wanted = ToMilliseconds(local);
  const Milliseconds offset = Offset(clock, from);
  if (from + offset >= wanted) return from;
  // Where the clock shows it if the offset stays as it is now.
  const Milliseconds steady = wanted - offset;
  if (Offset(clock, steady) == offset) return steady;
  const Milliseconds change = NextChange(clock, from, steady);
  const Milliseconds after = Offset(clock, change);
  // Sprung forward past it, or the rest of the way on the new offset; a
  // clock set back shows it only after the change.
  return change + after >= wanted ? change : wanted - after;
}

Milliseconds WrappingCount::Extend(std::uint32_t count) {
  if (count < last_) ++wraps_;
  last_ = count;
  return (wraps_ << 32) + count;
}
