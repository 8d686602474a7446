#include "UtilityWindow.h"

#include "Application.h"

namespace {

constexpr wchar_t UtilityClassName[] = L"SundrevelUtility";

}  // namespace

UtilityWindow::UtilityWindow(Handler handler, DWORD style, const wchar_t* title)
    : handler_(std::move(handler)) {
  static const ATOM registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = UtilityClassName;
    return RegisterClassExW(&windowClass);
  }();
  (void)registered;
  // A top-level window, not a message-only one: those miss broadcasts such
  // as the shell's "TaskbarCreated".
  window_ = CreateWindowExW(0, UtilityClassName, title, style, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
}

UtilityWindow::~UtilityWindow() {
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

LRESULT CALLBACK UtilityWindow::Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* created = static_cast<UtilityWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<UtilityWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && self->handler_) {
    TMessage message{msg, wParam, lParam};
    try {
      if (self->handler_(message)) return message.Result;
    } catch (...) {
      HandleCurrentException();
      return 0;
    }
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}
