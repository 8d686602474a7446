#include <optional>

#include "TaskTrigger.h"

namespace {

// While the window is open the task has no moment, and the time after its
// close is all that is left; once it has closed, that time counts down.
// The window is the one found first: another window that comes later with
// the same title is not waited for.
class AfterWindow final : public TaskTrigger {
 public:
  AfterWindow(Windows& windows, std::u16string title, Milliseconds after)
      : windows_(windows), title_(std::move(title)), after_(after) {}

  bool Look(const ClockReading& now, bool, bool) override {
    if (closed_) return true;
    const bool looked = lastLook_.has_value();
    if (looked && now.steady - *lastLook_ < WindowLookEvery && now.steady >= *lastLook_) return false;
    lastLook_ = now.steady;
    if (!looked) window_ = windows_.FindTitled(title_);
    if (window_ && windows_.StillOpen(*window_)) return false;
    closed_ = true;
    steadyDue_ = now.steady + after_;
    return true;
  }

  Milliseconds Remaining(const Clock&, const ClockReading& now, TDateTime) const override {
    return closed_ ? steadyDue_ - now.steady : after_;
  }

  TDateTime WallTime(const Clock& clock, const ClockReading& now, TDateTime wallTime) const override {
    return LocalAt(clock, now.universal + Remaining(clock, now, wallTime));
  }

  bool HasMoment() const override { return closed_; }
  bool ComesAgain(const ClockReading&) override { return false; }

 private:
  Windows& windows_;
  std::u16string title_;  // what its title holds
  Milliseconds after_;
  std::optional<OpenWindow> window_;      // found at the first look
  std::optional<Milliseconds> lastLook_;  // steady
  bool closed_ = false;
  Milliseconds steadyDue_ = 0;
};

}  // namespace

std::unique_ptr<TaskTrigger> WindowCloseTrigger(Windows& windows, std::u16string_view title, Milliseconds after) {
  return std::make_unique<AfterWindow>(windows, std::u16string(title), after);
}
