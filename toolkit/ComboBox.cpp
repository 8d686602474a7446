/*
 * Wraps the system's drop-down list. Items, choice and dropped width set before there is a window
 * are stored, and HandleCreated passes them on; after that the setters also send them straight to
 * the window.
 */
#include "ComboBox.h"

#include "WideText.h"

// The height holds the list as it drops down, room for eight items.
TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 160);
  SetOwnMouseHandling(false);
}

void TComboBox::SetItems(std::vector<std::u16string> items) {
  items_ = std::move(items);
  // An index into the old items means nothing in the new ones.
  index_ = -1;
  if (HandleAllocated()) FillList();
}

int TComboBox::ItemIndex() const {
  if (!HandleAllocated()) return index_;
  // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is chosen, the same value that index_
  // uses.
  return static_cast<int>(SendMessageW(const_cast<TComboBox*>(this)->Handle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
  index_ = index;
  if (HandleAllocated()) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TComboBox::SetDroppedWidth(int width) {
  droppedWidth_ = width;
  if (HandleAllocated()) SendMessageW(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void TComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"COMBOBOX";
  // Without CBS_SORT the items stay in the order added, so index 2 in the list is items_[2].
  params.style = WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | (Visible() ? WS_VISIBLE : 0);
}

void TComboBox::HandleCreated() {
  FillList();
  if (droppedWidth_ > 0) SendMessageW(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(droppedWidth_), 0);
}

void TComboBox::FillList() {
  SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
  for (const std::u16string& item : items_) {
    SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  }
  SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index_), 0);
}
