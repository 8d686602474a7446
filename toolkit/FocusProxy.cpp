#include "FocusProxy.h"

#include "AccessibleItems.h"

namespace {

constexpr HostClass StandInClass{L"SundrevelButton", 0, true};

}  // namespace

TFocusProxy::TFocusProxy(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 0, 0);
  SetOwnMouseHandling(false);
}

void TFocusProxy::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.ownClass = &StandInClass;
  params.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
}

// As a system push button answers the dialog manager and presses itself.
void TFocusProxy::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // The focused button is the one Enter presses.
      message.Result = DLGC_BUTTON | (GetFocus() == Handle() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      return;
    case BM_CLICK:  // an access key, through the dialog manager
      Press();
      return;
    case BM_SETSTYLE:  // the dialog manager's default button: nothing shows it
      return;
    case WM_KEYDOWN:
      if (message.WParam == VK_SPACE) spaceDown_ = true;
      break;
    case WM_KEYUP:
      if (message.WParam == VK_SPACE && spaceDown_) {
        spaceDown_ = false;
        Press();
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      spaceDown_ = false;
      if (OnFocus) OnFocus(message.Msg == WM_SETFOCUS);
      break;
    case WM_GETOBJECT:
      if (AnswerAsPushButton(Handle(), message)) return;
      break;
  }
  TWinControl::WndProc(message);
}

void TFocusProxy::Command(WORD notification) {
  if (notification == BN_CLICKED) Press();
}

void TFocusProxy::Press() {
  if (OnPress && IsWindowEnabled(Handle())) OnPress();
}
