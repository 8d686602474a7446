#include <algorithm>

#include "ComputerActivity.h"
#include "TaskTrigger.h"

namespace {

// Nobody at the computer, or the computer not at work, for a span: any
// input or work starts the spell again, and so do sleep and the days the
// task does not count. The computer's work is looked at with each look,
// and only while such a spell is waited for.
class QuietSpell final : public TaskTrigger {
 public:
  QuietSpell(const ClockReading& now, Milliseconds span, ComputerActivity* computer)
      : span_(span), computer_(computer) {
    Start(now, false);
  }

  bool Look(const ClockReading& now, bool gap, bool counts) override {
    if (computer_) lastBusy_ = computer_->LastBusy(now.steady);
    if (gap || !counts) Start(now, false);
    return true;
  }

  Milliseconds Remaining(const Clock&, const ClockReading& now, TDateTime) const override {
    if (awaitingReturn_ && LastActivity(now) <= quietFrom_) return span_;
    return span_ - (now.steady - std::max(LastActivity(now), quietFrom_));
  }

  TDateTime WallTime(const Clock& clock, const ClockReading& now, TDateTime wallTime) const override {
    return LocalAt(clock, now.universal + Remaining(clock, now, wallTime));
  }

  // Anyone there puts it off: it has no moment to move.
  bool HasMoment() const override { return false; }

  // Again once someone is back and gone again.
  bool ComesAgain(const ClockReading& now) override {
    Start(now, true);
    return true;
  }

  void Resumed(const ClockReading& now) override { Start(now, false); }

 private:
  // After the action, the spell counts only once someone is back (until
  // then the whole span is left).
  void Start(const ClockReading& now, bool afterAction) {
    quietFrom_ = now.steady;
    awaitingReturn_ = afterAction;
  }

  // The last moment the spell was broken: the user's input, or the
  // computer's work.
  Milliseconds LastActivity(const ClockReading& now) const { return computer_ ? lastBusy_ : now.lastInput; }

  Milliseconds span_;
  ComputerActivity* computer_;  // none: the spell is of the user's input
  Milliseconds lastBusy_ = 0;   // steady: when the computer was last seen at work
  Milliseconds quietFrom_ = 0;   // steady; the spell starts here at the earliest
  bool awaitingReturn_ = false;  // the action came; nobody has been back since
};

}  // namespace

std::unique_ptr<TaskTrigger> NobodyThereTrigger(const ClockReading& now, Milliseconds span) {
  return std::make_unique<QuietSpell>(now, span, nullptr);
}

std::unique_ptr<TaskTrigger> QuietComputerTrigger(const ClockReading& now, Milliseconds span,
                                                  ComputerActivity& computer) {
  return std::make_unique<QuietSpell>(now, span, &computer);
}
