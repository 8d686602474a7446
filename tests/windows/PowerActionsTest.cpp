/*
 * Checks what WinPowerActions asks of Windows without turning anything off: the actions run
 * against RecordingCalls, which writes each call down as text and answers with success or a chosen
 * error. The shutdown privilege is not faked. It is switched and read in the token of the test
 * process, and each recorded line ends with its state at the time of the call. That state outlives
 * a test, so the tests whose results depend on it set it first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Handles.h"
#include "SystemMessage.h"
#include "WinPowerActions.h"

namespace {

// The state of SeShutdownPrivilege in this process's token: enabled or
// not, or nothing when the token does not hold it.
std::optional<bool> ShutdownPrivilegeEnabled() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
  const UniqueKernelHandle token(raw);
  DWORD size = 0;
  // Asked with no buffer, the call fails but tells the size the list needs; the second call then
  // fills a buffer of that size.
  GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), size, &size)) return std::nullopt;
  LUID shutdown{};
  // Privileges are listed by LUID, a number the system assigns, so it is looked up by name rather
  // than written here.
  LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &shutdown);
  const auto* list = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < list->PrivilegeCount; ++i) {
    const LUID& luid = list->Privileges[i].Luid;
    if (luid.LowPart == shutdown.LowPart && luid.HighPart == shutdown.HighPart) {
      // Held but switched off gives false, which the tests tell apart from the empty answer for a
      // privilege the token lacks.
      return (list->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
  }
  return std::nullopt;
}

const char* PrivilegeState() {
  const auto enabled = ShutdownPrivilegeEnabled();
  return !enabled ? "absent" : *enabled ? "on" : "off";
}

// Not a real window: it is only compared, to tell whether the message went to the window the
// actions were given.
const HWND ApplicationWindow = reinterpret_cast<HWND>(0x1234);

// Records each call with its arguments and the privilege's state during it.
class RecordingCalls : public PowerCalls {
 public:
  BOOL ExitWindowsEx(UINT flags, DWORD reason) override {
    Record("ExitWindowsEx(0x%x, 0x%lx)", flags, static_cast<unsigned long>(reason));
    return Answer();
  }
  BOOL SetSystemPowerState(BOOL suspend, BOOL force) override {
    Record("SetSystemPowerState(%d, %d)", suspend, force);
    return Answer();
  }
  LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    Record(window == ApplicationWindow ? "SendMessageW(app, 0x%x, 0x%x, %ld)"
                                       : "SendMessageW(other, 0x%x, 0x%x, %ld)",
           message, static_cast<unsigned>(wParam), static_cast<long>(lParam));
    // There is no refusal in this answer: the display-off cases get 0 here and are still expected
    // to be done.
    return 0;
  }
  BOOLEAN SetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeEventsOff) override {
    Record("SetSuspendState(%d, %d, %d)", hibernate, force, wakeEventsOff);
    return Answer();
  }
  // Answered without being recorded, so that hibernating, too, leaves exactly one line in the
  // list.
  BOOLEAN IsPwrHibernateAllowed() override { return hibernateAllowed; }
  BOOL LockWorkStation() override {
    Record("LockWorkStation()");
    return Answer();
  }
  EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE state) override {
    Record("SetThreadExecutionState(0x%lx)", static_cast<unsigned long>(state));
    // The real call returns the previous state and 0 for failure, so this stands for success.
    return ES_CONTINUOUS;
  }

  std::vector<std::string> calls;
  DWORD refusal = 0;  // not 0: the calls that act fail with this error
  BOOLEAN hibernateAllowed = TRUE;

 private:
  // Called after Record, whose look at the token makes system calls of its own that could change
  // the last error. Set here, the error is what the action finds when the call returns.
  BOOL Answer() const {
    SetLastError(refusal);
    return refusal == 0;
  }

  // The form is not a literal where snprintf sees it, so the arguments must match it by hand:
  // hence the casts to unsigned long and long for the %lx and %ld forms.
  template <typename... Args>
  void Record(const char* form, Args... args) {
    char text[128];
    std::snprintf(text, sizeof text, form, args...);
    // The state is read inside the call, because an action may change the privilege again before
    // it returns, as the restart does.
    calls.push_back(std::string(text) + " privilege " + PrivilegeState());
  }
};

TEST(PowerActions, TheTokenHoldsTheShutdownPrivilege) {
  ASSERT_TRUE(ShutdownPrivilegeEnabled().has_value()) << "the rest of these tests mean nothing";
}

// Shutdown, sleep and hibernate leave the privilege on; a restart switches it off, even if it was
// on before; display off leaves it as it found it. The flags add up: 0xd is shut down 1, force 4
// and power off 8, and 0x6 is restart 2 and force 4.
TEST(PowerActions, EachActionMakesItsCallAndLeavesThePrivilegeAsDue) {
  struct Case {
    const char* what;
    PowerOutcome (WinPowerActions::*action)();
    bool enabledBefore;
    const char* call;
    bool enabledAfter;
  };
  const Case cases[] = {
      // Power off, forced; planned, for another reason.
      {"shutdown", &WinPowerActions::PowerShutdown, false, "ExitWindowsEx(0xd, 0x80000000) privilege on", true},
      {"reboot", &WinPowerActions::PowerReboot, false, "ExitWindowsEx(0x6, 0x80000000) privilege on", false},
      {"reboot, enabled before", &WinPowerActions::PowerReboot, true, "ExitWindowsEx(0x6, 0x80000000) privilege on",
       false},
      {"sleep", &WinPowerActions::PowerSleep, false, "SetSystemPowerState(-1, -1) privilege on", true},
      {"display off", &WinPowerActions::PowerMonitorOff, false,
       "SendMessageW(app, 0x112, 0xf170, 2) privilege off", false},
      {"display off, enabled before", &WinPowerActions::PowerMonitorOff, true,
       "SendMessageW(app, 0x112, 0xf170, 2) privilege on", true},
      // Hibernate, forced, wake-up timers kept.
      {"hibernate", &WinPowerActions::PowerHibernate, false, "SetSuspendState(1, 1, 0) privilege on", true},
      // Log off, forced; no privilege needed.
      {"log off", &WinPowerActions::PowerLogOff, false, "ExitWindowsEx(0x4, 0x80000000) privilege off", false},
      // Lock, the session kept; no privilege needed.
      {"lock", &WinPowerActions::PowerLock, false, "LockWorkStation() privilege off", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(EnableShutdownPrivilege(c.enabledBefore));
    // Without this check a start state that was not reached could make the expected end state come
    // out right by chance.
    ASSERT_EQ(ShutdownPrivilegeEnabled(), c.enabledBefore);
    RecordingCalls calls;
    WinPowerActions actions(calls, ApplicationWindow);
    EXPECT_TRUE((actions.*c.action)().done);
    EXPECT_EQ(calls.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(ShutdownPrivilegeEnabled(), c.enabledAfter);
  }
}

// A call Windows refuses is reported with the system's message; the
// privilege is left as after one it took.
TEST(PowerActions, ARefusedCallReportsTheSystemsMessage) {
  // Display off is not in this list: the recorder's SendMessageW has no way to refuse.
  for (const auto action : {&WinPowerActions::PowerShutdown, &WinPowerActions::PowerReboot,
                            &WinPowerActions::PowerSleep, &WinPowerActions::PowerHibernate,
                            &WinPowerActions::PowerLogOff}) {
    RecordingCalls calls;
    calls.refusal = ERROR_PRIVILEGE_NOT_HELD;
    WinPowerActions actions(calls, ApplicationWindow);
    const PowerOutcome outcome = (actions.*action)();
    EXPECT_FALSE(outcome.done);
    // The error must be taken before anything else is called: a restart still switches the
    // privilege off after its call, which may overwrite the last error.
    EXPECT_EQ(outcome.error, SystemMessage(ERROR_PRIVILEGE_NOT_HELD));
    EXPECT_FALSE(outcome.error.empty());
    // The system's own message texts end in a line break, which must be gone before the text is
    // shown.
    EXPECT_EQ(outcome.error.find(u'\n'), std::u16string::npos);
  }
  // A code without a system message gives its number, read as unsigned: 0xDEADBEEF is 3735928559
  // and not a negative number.
  EXPECT_EQ(SystemMessage(0xDEADBEEF), u"Error 3735928559");
}

// Four requests make three calls, since the second true changes nothing, and the destructor adds
// the fourth. 0x80000001 keeps the system awake until further notice; 0x80000000 alone takes that
// back.
TEST(PowerActions, TheComputerIsKeptAwakeOnceAndLetGoAtTheEnd) {
  // The expected lines contain the privilege's state, so it is fixed here, whatever an earlier
  // test left.
  EnableShutdownPrivilege(false);
  RecordingCalls calls;
  {
    WinPowerActions actions(calls, ApplicationWindow);
    actions.KeepAwake(true);
    actions.KeepAwake(true);
    actions.KeepAwake(false);
    actions.KeepAwake(true);
  }
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"SetThreadExecutionState(0x80000001) privilege off",
                                                   "SetThreadExecutionState(0x80000000) privilege off",
                                                   "SetThreadExecutionState(0x80000001) privilege off",
                                                   "SetThreadExecutionState(0x80000000) privilege off"}));
}

// Off must read as false and not as absent: a privilege removed from a token cannot be enabled
// again for the life of the process.
TEST(PowerActions, DisablingKeepsThePrivilegeInTheToken) {
  EXPECT_TRUE(EnableShutdownPrivilege(true));
  EXPECT_EQ(ShutdownPrivilegeEnabled(), true);
  EXPECT_TRUE(EnableShutdownPrivilege(false));
  EXPECT_EQ(ShutdownPrivilegeEnabled(), false);
}

TEST(PowerActions, AnUnknownPrivilegeIsRefused) {
  EXPECT_FALSE(SetProcessPrivilege(L"SeNoSuchPrivilege", true));
}

}  // namespace
