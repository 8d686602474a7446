#pragma once

#include <windows.h>

#include <functional>

#include "Types.h"

// A hidden window that hands its messages to a function: for timers, the
// tray icon and menus. The function returns false for what it leaves to
// Windows.
class UtilityWindow {
 public:
  using Handler = std::function<bool(TMessage& message)>;

  // Hidden, untitled and without a caption unless told otherwise.
  explicit UtilityWindow(Handler handler, DWORD style = WS_POPUP, const wchar_t* title = L"");
  ~UtilityWindow();
  UtilityWindow(const UtilityWindow&) = delete;
  UtilityWindow& operator=(const UtilityWindow&) = delete;

  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

  Handler handler_;
  HWND window_ = nullptr;
};
