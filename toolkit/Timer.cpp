/*
 * Keeps one Win32 timer on a hidden window in step with the enabled flag and interval, which the
 * setters change before Arm applies them.
 */
#include "Timer.h"

namespace {

constexpr UINT_PTR TimerId = 1;

}  // namespace

TTimer::TTimer(TComponent* owner)
    : TComponent(owner), window_([this](TMessage& message) {
        if (message.Msg != WM_TIMER) return false;
        // KillTimer leaves a WM_TIMER that is already queued, so the flag is checked again here.
        if (enabled_ && OnTimer) OnTimer();
        return true;
      }) {
  // Enabled with 1000 ms by default, so construction already starts the timer.
  Arm();
}

TTimer::~TTimer() {
  if (window_.HandleAllocated()) KillTimer(window_.Handle(), TimerId);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Arm();
}

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Arm();
}

void TTimer::StartAfter(unsigned milliseconds) {
  enabled_ = true;
  interval_ = milliseconds;
  Arm();
}

// SetTimer on the same id starts it anew.
void TTimer::Arm() {
  // An interval of 0 stops the timer even while enabled_ is true.
  if (enabled_ && interval_ > 0) {
    SetTimer(window_.Handle(), TimerId, interval_, nullptr);
  } else if (window_.HandleAllocated()) {
    KillTimer(window_.Handle(), TimerId);
  }
}
