/*
 * Makes its window on the first call of Handle and offers every message to the handler first.
 */
#include "UtilityWindow.h"

UtilityWindow::UtilityWindow(Handler handler, DWORD style, const wchar_t* title)
    : handler_(std::move(handler)), style_(style), title_(title) {}

HWND UtilityWindow::Handle() {
  if (!window_.Handle()) {
    TCreateParams params;
    params.caption = title_;
    params.style = style_;
    window_.Create(*this, UtilityClass, params);
  }
  return window_.Handle();
}

void UtilityWindow::WindowMessage(TMessage& message) {
  // With no handler, or when it returns false, Windows' default result replaces message.Result.
  if (!handler_ || !handler_(message)) message.Result = window_.Default(message);
}
