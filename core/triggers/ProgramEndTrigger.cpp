#include <optional>

#include "TaskTrigger.h"

namespace {

// While the program runs the task has no moment, and the time after its
// end is all that is left; once it has ended, that time counts down.
class AfterProgram final : public TaskTrigger {
 public:
  AfterProgram(Processes& processes, const AwaitedProgram& program, Milliseconds after)
      : end_(std::in_place, processes, program), after_(after) {}

  bool Look(const ClockReading& now, bool, bool) override {
    if (!end_) return true;
    if (end_->Running(now.steady)) return false;
    end_.reset();
    steadyDue_ = now.steady + after_;
    return true;
  }

  Milliseconds Remaining(const Clock&, const ClockReading& now, TDateTime) const override {
    return end_ ? after_ : steadyDue_ - now.steady;
  }

  TDateTime WallTime(const Clock& clock, const ClockReading& now, TDateTime wallTime) const override {
    return LocalAt(clock, now.universal + Remaining(clock, now, wallTime));
  }

  bool HasMoment() const override { return !end_; }
  bool ComesAgain(const ClockReading&) override { return false; }

 private:
  std::optional<ProgramEnd> end_;  // while the program runs
  Milliseconds after_;
  Milliseconds steadyDue_ = 0;
};

}  // namespace

std::unique_ptr<TaskTrigger> ProgramEndTrigger(Processes& processes, const AwaitedProgram& program,
                                               Milliseconds after) {
  return std::make_unique<AfterProgram>(processes, program, after);
}
