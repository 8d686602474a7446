#pragma once

#include <string>

// What became of a request to Windows: carried, or refused with the
// system's own words for why.
struct PowerOutcome {
  bool done = true;
  std::u16string error;  // when not done, or left out: why
  // Done, but not asked of Windows: a harder action close to it was.
  bool leftOut = false;
};

// The things a task can do when it falls due. Each returns once the
// request has been made, with whether Windows took it.
class PowerActions {
 public:
  virtual ~PowerActions() = default;
  virtual PowerOutcome PowerShutdown() = 0;
  virtual PowerOutcome PowerReboot() = 0;
  virtual PowerOutcome PowerSleep() = 0;
  virtual PowerOutcome PowerMonitorOff() = 0;
  virtual PowerOutcome PowerHibernate() = 0;
  // Ends the user's session; the computer stays on.
  virtual PowerOutcome PowerLogOff() = 0;
  // Locks the workstation: the session goes on behind the logon screen.
  virtual PowerOutcome PowerLock() = 0;
  // False where hibernation is turned off on the computer.
  virtual bool HibernateAllowed() = 0;

  // Keeps the computer from going to sleep by itself (the display may still
  // turn off), or lets it again. Sleep asked for by the user still comes.
  virtual void KeepAwake(bool awake) = 0;
};
