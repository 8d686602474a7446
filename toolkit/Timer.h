#pragma once

#include <functional>

#include "Component.h"
#include "UtilityWindow.h"

// Calls OnTimer every Interval milliseconds while enabled, through the
// message queue.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  // Enabling a running timer leaves its period as it was.
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned milliseconds);
  // Enables the timer with this interval, counted from now even when it
  // was running already.
  void StartAfter(unsigned milliseconds);

  std::function<void()> OnTimer;

 private:
  void Arm();

  bool enabled_ = true;
  unsigned interval_ = 1000;
  UtilityWindow window_;
};
