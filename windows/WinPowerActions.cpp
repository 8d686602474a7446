#include "WinPowerActions.h"

#include "Handles.h"
#include "LibraryCall.h"
#include "SystemMessage.h"

namespace {

// The monitor power state that turns the display off.
constexpr LPARAM MonitorOff = 2;

// Passed for both arguments of SetSystemPowerState: suspend (not
// hibernate), forced.
constexpr BOOL AllBitsSet = -1;

// A shutdown the user planned, for a reason of no particular kind: what the
// system's shutdown event records. (0 would record an unplanned one.)
constexpr DWORD PlannedReason = SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED;

PowerOutcome Outcome(BOOL done) {
  if (done) return {};
  return {false, SystemMessage(GetLastError())};
}

}  // namespace


bool SetProcessPrivilege(const wchar_t* privilegeName, bool enable) {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &rawToken)) {
    return false;
  }
  const UniqueKernelHandle token(rawToken);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  if (!LookupPrivilegeValueW(nullptr, privilegeName, &privileges.Privileges[0].Luid)) return false;
  privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  TOKEN_PRIVILEGES previous{};
  static_assert(sizeof previous == 16, "room for a one-entry list");
  DWORD returnedLength = 0;
  // A token without the privilege also reports success (with
  // ERROR_NOT_ALL_ASSIGNED as its last error), and that counts as success.
  return AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof previous, &previous,
                               &returnedLength) != FALSE;
}

bool EnableShutdownPrivilege(bool enable) {
  return SetProcessPrivilege(L"SeShutdownPrivilege", enable);
}

BOOL SystemPowerCalls::ExitWindowsEx(UINT flags, DWORD reason) {
  return ::ExitWindowsEx(flags, reason);
}

BOOL SystemPowerCalls::SetSystemPowerState(BOOL suspend, BOOL force) {
  return ::SetSystemPowerState(suspend, force);
}

LRESULT SystemPowerCalls::SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(window, message, wParam, lParam);
}

EXECUTION_STATE SystemPowerCalls::SetThreadExecutionState(EXECUTION_STATE state) {
  return ::SetThreadExecutionState(state);
}

BOOLEAN SystemPowerCalls::SetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeEventsOff) {
  using Call = BOOLEAN(WINAPI*)(BOOLEAN, BOOLEAN, BOOLEAN);
  static const auto call = LibraryCall<Call>(L"powrprof.dll", "SetSuspendState");
  if (!call) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return FALSE;
  }
  return call(hibernate, force, wakeEventsOff);
}

BOOL SystemPowerCalls::LockWorkStation() {
  return ::LockWorkStation();
}

BOOLEAN SystemPowerCalls::IsPwrHibernateAllowed() {
  using Call = BOOLEAN(WINAPI*)();
  static const auto call = LibraryCall<Call>(L"powrprof.dll", "IsPwrHibernateAllowed");
  return call && call();
}

WinPowerActions::WinPowerActions(PowerCalls& calls, HWND applicationWindow)
    : calls_(calls), applicationWindow_(applicationWindow) {}

WinPowerActions::~WinPowerActions() {
  KeepAwake(false);
}

PowerOutcome WinPowerActions::PowerShutdown() {
  EnableShutdownPrivilege(true);
  return Outcome(calls_.ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCE, PlannedReason));
}

PowerOutcome WinPowerActions::PowerReboot() {
  EnableShutdownPrivilege(true);
  const PowerOutcome outcome = Outcome(calls_.ExitWindowsEx(EWX_REBOOT | EWX_FORCE, PlannedReason));
  EnableShutdownPrivilege(false);
  return outcome;
}

PowerOutcome WinPowerActions::PowerSleep() {
  EnableShutdownPrivilege(true);
  return Outcome(calls_.SetSystemPowerState(AllBitsSet, AllBitsSet));
}

// Forced, as sleep is; wake-up timers still wake the computer.
PowerOutcome WinPowerActions::PowerHibernate() {
  EnableShutdownPrivilege(true);
  return Outcome(calls_.SetSuspendState(TRUE, TRUE, FALSE));
}

// Needs no privilege: a user may always end their own session.
PowerOutcome WinPowerActions::PowerLogOff() {
  return Outcome(calls_.ExitWindowsEx(EWX_LOGOFF | EWX_FORCE, PlannedReason));
}

// Needs no privilege either; the session goes on behind the logon screen.
PowerOutcome WinPowerActions::PowerLock() {
  return Outcome(calls_.LockWorkStation());
}

bool WinPowerActions::HibernateAllowed() {
  return calls_.IsPwrHibernateAllowed() != FALSE;
}

// Windows answers nothing that tells whether the display went off.
PowerOutcome WinPowerActions::PowerMonitorOff() {
  calls_.SendMessageW(applicationWindow_, WM_SYSCOMMAND, SC_MONITORPOWER, MonitorOff);
  return {};
}

// The state holds for this thread until it is set again: continuous, with
// the system (not the display) required.
void WinPowerActions::KeepAwake(bool awake) {
  if (awake == awake_) return;
  awake_ = awake;
  calls_.SetThreadExecutionState(awake ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
}
