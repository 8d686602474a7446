#pragma once

#include <windows.h>

#include "PowerActions.h"

// Sets the state of a privilege in the process's own token. True when the
// token took the new state, which it also reports for a privilege it does
// not hold at all.
bool SetProcessPrivilege(const wchar_t* privilegeName, bool enable);

// Enables or disables SeShutdownPrivilege.
bool EnableShutdownPrivilege(bool enable);

// The calls that act on the machine. The program uses SystemPowerCalls;
// tests put a recorder in its place.
class PowerCalls {
 public:
  virtual ~PowerCalls() = default;
  virtual BOOL ExitWindowsEx(UINT flags, DWORD reason) = 0;
  virtual BOOL SetSystemPowerState(BOOL suspend, BOOL force) = 0;
  virtual LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE state) = 0;
  virtual BOOLEAN SetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeEventsOff) = 0;
  virtual BOOLEAN IsPwrHibernateAllowed() = 0;
  virtual BOOL LockWorkStation() = 0;
};

class SystemPowerCalls : public PowerCalls {
 public:
  BOOL ExitWindowsEx(UINT flags, DWORD reason) override;
  BOOL SetSystemPowerState(BOOL suspend, BOOL force) override;
  LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE state) override;
  // From powrprof.dll, loaded when first needed.
  BOOLEAN SetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeEventsOff) override;
  BOOLEAN IsPwrHibernateAllowed() override;
  BOOL LockWorkStation() override;
};

// Shutdown, restart and log off are forced: other programs are ended
// without asking. Shutdown and restart are recorded as planned (reason
// "other"), and a shutdown turns the power off. A call that Windows refuses reports the system's message. The
// computer kept awake is let go when this object goes.
class WinPowerActions : public PowerActions {
 public:
  // `applicationWindow` takes the display-off command; its default handling
  // turns the display off.
  WinPowerActions(PowerCalls& calls, HWND applicationWindow);
  ~WinPowerActions() override;
  WinPowerActions(const WinPowerActions&) = delete;
  WinPowerActions& operator=(const WinPowerActions&) = delete;

  PowerOutcome PowerShutdown() override;
  PowerOutcome PowerReboot() override;
  PowerOutcome PowerSleep() override;
  PowerOutcome PowerMonitorOff() override;
  PowerOutcome PowerHibernate() override;
  PowerOutcome PowerLogOff() override;
  PowerOutcome PowerLock() override;
  bool HibernateAllowed() override;
  void KeepAwake(bool awake) override;

 private:
  PowerCalls& calls_;
  HWND applicationWindow_;
  bool awake_ = false;
};
