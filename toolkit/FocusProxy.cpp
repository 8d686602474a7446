#include "FocusProxy.h"

TFocusProxy::TFocusProxy(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 0, 0);
  SetOwnMouseHandling(false);
}

void TFocusProxy::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"BUTTON";
  params.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
}

void TFocusProxy::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (OnFocus) OnFocus(message.Msg == WM_SETFOCUS);
      break;
  }
  TWinControl::WndProc(message);
}

void TFocusProxy::Command(WORD notification) {
  if (notification == BN_CLICKED && OnPress) OnPress();
}
