/*
 * Two triggers whose moment is known from the start, so neither keeps state that changes between
 * looks. One is due when the wall clock shows a given time, the other when a span of steady time
 * has run out. Both work out what is left from the reading passed in, and the result turns
 * negative once the moment is past.
 */
#include "TaskTrigger.h"

namespace {

class WallClock final : public TaskTrigger {
 public:
  explicit WallClock(Milliseconds from) : from_(from) {}
  bool Look(const ClockReading&, bool, bool) override { return true; }
  Milliseconds Remaining(const Clock& clock, const ClockReading& now, TDateTime wallTime) const override {
    return FirstShowing(clock, wallTime, from_) - now.universal;
  }
  TDateTime WallTime(const Clock&, const ClockReading&, TDateTime wallTime) const override { return wallTime; }
  bool HasMoment() const override { return true; }
  bool ComesAgain(const ClockReading&) override { return false; }

 private:
  Milliseconds from_;  // universal; the wall clock is watched from here
};

class RealTime final : public TaskTrigger {
 public:
  explicit RealTime(Milliseconds steadyDue) : steadyDue_(steadyDue) {}
  bool Look(const ClockReading&, bool, bool) override { return true; }
  Milliseconds Remaining(const Clock&, const ClockReading& now, TDateTime) const override {
    return steadyDue_ - now.steady;
  }
  TDateTime WallTime(const Clock& clock, const ClockReading& now, TDateTime) const override {
    // The steady time left is laid onto the present universal time, so setting the clock moves the
    // time shown but not the wait itself.
    return LocalAt(clock, now.universal + (steadyDue_ - now.steady));
  }
  bool HasMoment() const override { return true; }
  bool ComesAgain(const ClockReading&) override { return false; }

 private:
  Milliseconds steadyDue_;
};

}  // namespace

std::unique_ptr<TaskTrigger> WallClockTrigger(const ClockReading& now) {
  return std::make_unique<WallClock>(now.universal);
}

std::unique_ptr<TaskTrigger> RealTimeTrigger(const ClockReading& now, Milliseconds span) {
  return std::make_unique<RealTime>(now.steady + span);
}
