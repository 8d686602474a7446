/*
 * Holds the text and length limit in the object until a window exists, then works on the window
 * too. SetText stores the caption either way, while Text prefers the window, so typing is seen.
 */
#include "Edit.h"

#include "WideText.h"

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 22);
  SetOwnMouseHandling(false);
}

std::u16string TEdit::Text() const {
  if (!HandleAllocated()) return Caption();
  const HWND window = const_cast<TEdit*>(this)->Handle();
  // The reported length leaves out the terminating null, hence the extra unit; the resize below
  // trims to what was copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf16(text);
}

void TEdit::SetText(const std::u16string& text) {
  SetCaption(text);
  // Equal text is not written again, as that would reset the caret and selection.
  if (HandleAllocated() && Text() != text) SetWindowTextW(Handle(), Wide(text).c_str());
}

void TEdit::SetMaxLength(int units) {
  maxLength_ = units;
  if (HandleAllocated()) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(units), 0);
}

void TEdit::SelectAll() {
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"EDIT";
  params.style = WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (Visible() ? WS_VISIBLE : 0);
  params.exStyle = WS_EX_CLIENTEDGE;
}

void TEdit::HandleCreated() {
  if (maxLength_ > 0) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}
