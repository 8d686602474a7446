/*
 * Makes Win32 windows and carries their messages to a target object. A window of a class
 * registered here finds its host through GWLP_USERDATA; a system control is subclassed once made
 * and finds it through the subclass data. Both routes meet in Dispatch, which keeps exceptions
 * from reaching Windows. The window holds a bare pointer to its host, so the two are detached
 * before either goes.
 */
#include "WindowHost.h"

#include "CommonControls.h"
#include "Error.h"
#include "ErrorReport.h"

namespace {

constexpr UINT_PTR SubclassId = 1;

void Register(const HostClass& windowClass, WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registering a name twice fails, so a class that is already there is left as it is.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), windowClass.name, &existing)) return;
  WNDCLASSEXW registered{};
  registered.cbSize = sizeof registered;
  registered.style = windowClass.style;
  registered.lpfnWndProc = procedure;
  registered.hInstance = GetModuleHandleW(nullptr);
  registered.hCursor = windowClass.arrowCursor ? LoadCursorW(nullptr, IDC_ARROW) : nullptr;
  registered.lpszClassName = windowClass.name;
  RegisterClassExW(&registered);
}

HWND Make(const wchar_t* className, const TCreateParams& params, void* creator) {
  const HWND window = CreateWindowExW(params.exStyle, className, params.caption.c_str(), params.style, params.x,
                                      params.y, params.width, params.height, params.parent, nullptr,
                                      GetModuleHandleW(nullptr), creator);
  if (!window) throw AppError(u"Could not create a window");
  return window;
}

}  // namespace

void HostedWindow::Create(WindowTarget& target, const HostClass& windowClass, const TCreateParams& params) {
  Destroy();
  Register(windowClass, ClassProcedure);
  // Set before the window is made: CreateWindowExW sends messages before it returns, and Dispatch
  // hands them to the target.
  target_ = &target;
  subclassed_ = false;
  Make(windowClass.name, params, this);  // attached at WM_NCCREATE
}

void HostedWindow::CreateSubclassed(WindowTarget& target, const TCreateParams& params) {
  Destroy();
  const SubclassCalls& subclassing = Subclassing();
  // The subclass is set only after this returns, so the target does not see the messages of
  // creation, such as WM_CREATE.
  const HWND window = Make(params.className, params, nullptr);
  target_ = &target;
  window_ = window;
  subclassed_ = true;
  subclassing.set(window, SubclassProcedure, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void HostedWindow::Destroy() {
  if (const HWND window = window_) {
    // Detaching comes first, so WM_DESTROY and WM_NCDESTROY no longer reach a target that may
    // itself be going. It clears window_, hence the local copy.
    Detach();
    DestroyWindow(window);
  }
}

LRESULT HostedWindow::Default(const TMessage& message) const {
  return subclassed_ ? Subclassing().call(window_, message.Msg, message.WParam, message.LParam)
                     : DefWindowProcW(window_, message.Msg, message.WParam, message.LParam);
}

// Windows calls the two procedures below for every hosted window.
LRESULT CALLBACK HostedWindow::ClassProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<HostedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<HostedWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // No host is stored before WM_NCCREATE, when WM_GETMINMAXINFO can already arrive, nor after
  // Detach.
  if (!self) return DefWindowProcW(window, msg, wParam, lParam);
  return self->Dispatch(msg, wParam, lParam);
}

LRESULT CALLBACK HostedWindow::SubclassProcedure(HWND, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR self) {
  return reinterpret_cast<HostedWindow*>(self)->Dispatch(msg, wParam, lParam);
}

LRESULT HostedWindow::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam};
  try {
    target_->WindowMessage(message);
  } catch (...) {
    HandleCurrentException();
  }
  // The last message of a window, also when its parent took it down. The target handles it first,
  // since Default still needs window_.
  if (msg == WM_NCDESTROY) Detach();
  return message.Result;
}

void HostedWindow::Detach() {
  if (subclassed_) {
    Subclassing().remove(window_, SubclassProcedure, SubclassId);
  } else {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  }
  window_ = nullptr;
}
