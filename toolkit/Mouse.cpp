/*
 * Tracks the control under the mouse and the one holding the capture, in two bare pointers shared
 * by the whole program. A control without a window captures through its parent's.
 * ForgetMouseControl must run before a control is destroyed.
 */
#include "Mouse.h"

#include "Control.h"
#include "Hint.h"
#include "WinControl.h"

namespace {

TControl* mouseControl = nullptr;
TControl* captureControl = nullptr;

// The window that holds the capture for a control: its own, or its parent's.
HWND CaptureWindowOf(TControl* control) {
  auto* window = control->AsWinControl();
  if (!window) window = control->Parent();
  return window && window->HandleAllocated() ? window->Handle() : nullptr;
}

void Notify(TControl* control, UINT message) {
  TMessage notification{message, 0, 0};
  control->WndProc(notification);
}

}  // namespace

TControl* MouseControl() {
  return mouseControl;
}

void SetMouseControl(TControl* control) {
  if (control == mouseControl) return;
  TControl* old = mouseControl;
  // Set before the handlers run, so they already see the new control. If the leave handler changes
  // it again, the enter message below is skipped.
  mouseControl = control;
  if (old) Notify(old, CM_MOUSELEAVE);
  if (control && control == mouseControl) Notify(control, CM_MOUSEENTER);
  HintMouseEntered(mouseControl);
}

TControl* CaptureControl() {
  // Windows can move the capture without telling this code, so the stored control is checked
  // against the real capture at each reading.
  if (captureControl && GetCapture() != CaptureWindowOf(captureControl)) captureControl = nullptr;
  return captureControl;
}

void SetCaptureControl(TControl* control) {
  captureControl = nullptr;
  if (!control) {
    ReleaseCapture();
    return;
  }
  if (const HWND window = CaptureWindowOf(control)) {
    SetCapture(window);
    captureControl = control;
  }
}

void ForgetMouseControl(TControl* control) {
  HintForget(control);
  if (mouseControl == control) mouseControl = nullptr;
  if (captureControl == control) {
    captureControl = nullptr;
    ReleaseCapture();
  }
}
