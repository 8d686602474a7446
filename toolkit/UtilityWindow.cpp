#include "UtilityWindow.h"

UtilityWindow::UtilityWindow(Handler handler, DWORD style, const wchar_t* title) : handler_(std::move(handler)) {
  TCreateParams params;
  params.caption = title;
  params.style = style;
  window_.Create(*this, UtilityClass, params);
}

void UtilityWindow::WindowMessage(TMessage& message) {
  if (!handler_ || !handler_(message)) message.Result = window_.Default(message);
}
