/*
 * Wraps the system's check box and keeps checked_ in step with it. Changes by the user and by the
 * program both arrive in WndProc as BM_SETCHECK, and setting_ tells them apart.
 */
#include "CheckBox.h"

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetOwnMouseHandling(false);
}

void TCheckBox::SetChecked(bool checked) {
  checked_ = checked;
  if (!HandleAllocated()) return;
  // SendMessageW returns after WndProc has run, so the flag covers the whole change and keeps
  // OnClick quiet.
  setting_ = true;
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  setting_ = false;
}

void TCheckBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"BUTTON";
  params.style = WS_CHILD | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX | (Visible() ? WS_VISIBLE : 0);
}

void TCheckBox::HandleCreated() {
  SetChecked(checked_);
}

// A click turns the check with BM_SETCHECK to the box itself, as the
// program does.
void TCheckBox::WndProc(TMessage& message) {
  TWinControl::WndProc(message);
  if (message.Msg != BM_SETCHECK) return;
  checked_ = message.WParam == BST_CHECKED;
  if (!setting_ && OnClick) OnClick();
}
