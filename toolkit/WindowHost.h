#pragma once

#include <windows.h>

#include <string>

#include "Types.h"
#include "UniqueHandle.h"

// A window class of the toolkit's own, registered when first used.
struct HostClass {
  const wchar_t* name;
  UINT style;
  bool arrowCursor;
};
constexpr HostClass ControlClass{L"SundrevelControl", CS_DBLCLKS, true};
constexpr HostClass UtilityClass{L"SundrevelUtility", 0, false};

// How a window is made; a control may change this before that.
struct TCreateParams {
  const wchar_t* className = nullptr;  // a system class; none: the toolkit's own
  const HostClass* ownClass = &ControlClass;  // which of the toolkit's own
  std::wstring caption;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  HWND parent = nullptr;
};

// What a hosted window's messages are handed to.
class WindowTarget {
 public:
  virtual ~WindowTarget() = default;
  // Handles one message, its result in message.Result; what it leaves it
  // passes to HostedWindow::Default. Nothing thrown here gets past the
  // window procedure: the error report shows it.
  virtual void WindowMessage(TMessage& message) = 0;
};

// A window whose messages go to a target, and its one owner: the window is
// destroyed with it, unless Windows destroyed it first (with its parent).
// From the moment the owner lets go, no message reaches the target.
class HostedWindow {
 public:
  HostedWindow() = default;
  ~HostedWindow() { Destroy(); }
  HostedWindow(const HostedWindow&) = delete;
  HostedWindow& operator=(const HostedWindow&) = delete;

  // A window of one of the toolkit's classes (params.className unused).
  void Create(WindowTarget& target, const HostClass& windowClass, const TCreateParams& params);
  // A window of the system class params.className, whose messages pass
  // through the target first (a comctl32 subclass).
  void CreateSubclassed(WindowTarget& target, const TCreateParams& params);
  void Destroy();

  HWND Handle() const { return window_; }
  bool Subclassed() const { return subclassed_; }
  // The window's own handling of a message, for what the target leaves.
  LRESULT Default(const TMessage& message) const;

 private:
  static LRESULT CALLBACK ClassProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self);
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  void Detach();

  WindowTarget* target_ = nullptr;
  HWND window_ = nullptr;
  bool subclassed_ = false;
};

// The one owner of a window that no target receives (a system control's
// helper, a tooltip).
using UniqueWindow = UniqueHandle<HWND, &DestroyWindow>;
