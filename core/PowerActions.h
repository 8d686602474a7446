#pragma once

// The four things a task can do when it falls due. Each returns when the
// request has been made; whether it took effect is not reported.
class PowerActions {
 public:
  virtual ~PowerActions() = default;
  virtual void PowerShutdown() = 0;
  virtual void PowerReboot() = 0;
  virtual void PowerSleep() = 0;
  virtual void PowerMonitorOff() = 0;

  // Keeps the computer from going to sleep by itself (the display may still
  // turn off), or lets it again. Sleep asked for by the user still comes.
  virtual void KeepAwake(bool awake) = 0;
};
