/*
 * Keeps at most one radio button checked among those with the same parent. SetChecked sends
 * BM_SETCHECK when there is a window, and WndProc passes that message to CheckedChanged before the
 * button handles it; without a window SetChecked calls CheckedChanged directly. CheckedChanged
 * stores the state, moves the tab stop, clears the siblings and reports the change. HandleCreated
 * gives a new window the state stored until then.
 */
#include "RadioButton.h"

#include <algorithm>
#include <vector>

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 113, 17);
  SetOwnMouseHandling(false);
}

void TRadioButton::SetChecked(bool checked) {
  if (HandleAllocated()) {
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  } else {
    CheckedChanged(checked);
  }
}

// Every change of the check comes here: from this class, and from the
// button itself when a click moves the group's check.
void TRadioButton::CheckedChanged(bool checked) {
  // Compared before it is overwritten, so that OnChange stays silent when the same state is set
  // again, as HandleCreated does.
  const bool changed = checked != checked_;
  checked_ = checked;
  if (HandleAllocated()) {
    const LONG style = GetWindowLongW(Handle(), GWL_STYLE);
    SetWindowLongW(Handle(), GWL_STYLE, checked ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
  if (checked && Parent()) {
    // Clearing a sibling comes back to this method with false, which skips this loop, so the
    // recursion ends there. When B is checked in place of A, A's OnChange runs before B's.
    for (TControl* sibling : Parent()->Controls()) {
      auto* other = sibling->AsRadioButton();
      if (other && other != this && other->Checked()) other->SetChecked(false);
    }
  }
  if (changed && OnChange) OnChange();
}

bool TRadioButton::FirstOfGroup() const {
  if (!Parent()) return true;
  for (TControl* sibling : Parent()->Controls()) {
    if (sibling->AsRadioButton()) return sibling == this;
  }
  return true;
}

void TRadioButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"BUTTON";
  params.style = WS_CHILD | BS_AUTORADIOBUTTON | (Visible() ? WS_VISIBLE : 0) |
                 (checked_ ? WS_TABSTOP : 0) | (FirstOfGroup() ? WS_GROUP : 0);
}

void TRadioButton::HandleCreated() {
  SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::WndProc(TMessage& message) {
  switch (message.Msg) {
    case BM_SETCHECK:
      CheckedChanged(message.WParam == BST_CHECKED);
      break;
    case WM_GETDLGCODE:
      // The base class sets the result first, then the arrow keys are added to it; without them,
      // dialog navigation would take the arrows before WM_KEYDOWN arrives here.
      TWinControl::WndProc(message);
      message.Result |= DLGC_WANTARROWS;
      return;
    case WM_KEYDOWN:
      if (message.WParam == VK_UP || message.WParam == VK_LEFT) return MoveCheck(false);
      if (message.WParam == VK_DOWN || message.WParam == VK_RIGHT) return MoveCheck(true);
      break;
  }
  TWinControl::WndProc(message);
}

// To the next (or the previous) radio button of the group that can take
// it, round from the last to the first.
void TRadioButton::MoveCheck(bool forward) {
  if (!Parent()) return;
  std::vector<TRadioButton*> group;
  for (TControl* sibling : Parent()->Controls()) {
    TRadioButton* radio = sibling->AsRadioButton();
    // This button is listed even when disabled or hidden, so the search below finds it and the
    // group is never empty.
    if (radio && (radio == this || (radio->Enabled() && radio->Visible()))) group.push_back(radio);
  }
  const auto at = static_cast<std::size_t>(std::find(group.begin(), group.end(), this) - group.begin());
  // Adding size - 1 steps back without going below zero: from index 0 of 3, (0 + 2) % 3 = 2, the
  // last.
  TRadioButton* next = group[(at + (forward ? 1 : group.size() - 1)) % group.size()];
  if (next == this) return;
  SetFocus(next->Handle());
  next->SetChecked(true);
}
