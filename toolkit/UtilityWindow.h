#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "Types.h"
#include "WindowHost.h"

// A hidden window that hands its messages to a function: for timers, the
// tray icon and menus. The function returns false for what it leaves to
// Windows. The window is made when its handle is first asked for, so that
// what is not used before the program's first paint costs nothing then.
class UtilityWindow : private WindowTarget {
 public:
  using Handler = std::function<bool(TMessage& message)>;

  // Hidden, untitled and without a caption unless told otherwise. A
  // top-level window, not a message-only one: those miss broadcasts such
  // as the shell's "TaskbarCreated".
  explicit UtilityWindow(Handler handler, DWORD style = WS_POPUP, const wchar_t* title = L"");

  HWND Handle();
  bool HandleAllocated() const { return window_.Handle() != nullptr; }

 private:
  void WindowMessage(TMessage& message) override;

  Handler handler_;
  DWORD style_;
  std::wstring title_;
  HostedWindow window_;
};
