/*
 * Pairs an edit window with an up-down control beside it; the text itself is the value, and no
 * number is kept apart from it. Value reads the text through SpinValueOf and SetValue writes
 * clamped digits back, so losing the focus runs one into the other to tidy what was typed. The
 * arrows are made once the edit window exists and go at its WM_DESTROY, or in the destructor if
 * they are still there.
 */
#include "SpinEdit.h"

#include <commctrl.h>

#include <algorithm>
#include <limits>
#include <string>

#include "WideText.h"

// With limits 0 to 100, "250" gives 100 and "-5" gives 0, while "12a", "+" and an empty text give
// the lowest value.
int SpinValueOf(std::u16string_view text, int lowest, int highest) {
  long long value = 0;
  bool valid = !text.empty();
  std::size_t at = 0;
  const bool negative = valid && text[0] == u'-';
  if (valid && (text[0] == u'-' || text[0] == u'+')) ++at;
  valid = valid && at < text.size();
  for (; valid && at < text.size(); ++at) {
    const char16_t c = text[at];
    valid = c >= u'0' && c <= u'9';
    value = value * 10 + (c - u'0');
    // Tested after each digit, which ends the loop long before a long text could overflow `value`.
    // The test is on the magnitude, so "-2147483648" is refused too and gives the lowest value.
    valid = valid && value <= std::numeric_limits<int>::max();  // beyond: not an integer
  }
  if (!valid) return lowest;
  return static_cast<int>(std::clamp<long long>(negative ? -value : value, lowest, highest));
}

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 22);
  SetOwnMouseHandling(false);
}

TSpinEdit::~TSpinEdit() {
  DestroyArrows();
}

// The arrows go with the edit box; the end of their parent may have taken
// them already.
void TSpinEdit::DestroyArrows() {
  // The handle of a window already gone is let go without destroying it again; reset then ends
  // only a living one.
  if (arrows_ && !IsWindow(arrows_.get())) arrows_.release();
  arrows_.reset();
}

void TSpinEdit::SetLimits(int lowest, int highest) {
  lowest_ = lowest;
  highest_ = highest;
  if (arrows_) SendMessageW(arrows_.get(), UDM_SETRANGE32, lowest_, highest_);
}

std::u16string TSpinEdit::Text() const {
  if (!HandleAllocated()) return Caption();
  const HWND window = const_cast<TSpinEdit*>(this)->Handle();
  // One more for the terminating null that GetWindowTextW writes. The text is then cut to the
  // count it returns, since the length asked for first may be too large.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf16(text);
}

int TSpinEdit::Value() const {
  return SpinValueOf(Text(), lowest_, highest_);
}

// The window's text may be what was typed since the caption was last set:
// it is set whenever it differs.
void TSpinEdit::SetValue(int value) {
  const std::string digits = std::to_string(std::clamp(value, lowest_, highest_));
  const std::u16string text(digits.begin(), digits.end());
  SetCaption(text);
  // With the caption at 7 and "007" typed, the caption need not change but the window's text must.
  if (HandleAllocated() && Text() != text) SetWindowTextW(Handle(), Wide(text).c_str());
}

void TSpinEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.className = L"EDIT";
  params.style = WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (Visible() ? WS_VISIBLE : 0);
  params.exStyle = WS_EX_CLIENTEDGE;
}

// The arrows sit inside the control's right end.
void TSpinEdit::HandleCreated() {
  arrows_.reset(CreateWindowExW(
      0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS,
      0, 0, 0, 0, GetParent(Handle()), nullptr, GetModuleHandleW(nullptr), nullptr));
  SendMessageW(arrows_.get(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Handle()), 0);
  SendMessageW(arrows_.get(), UDM_SETRANGE32, lowest_, highest_);
  // Last, because the position is held to the range, and UDS_SETBUDDYINT writes it into the edit
  // box.
  SendMessageW(arrows_.get(), UDM_SETPOS32, 0, Value());
}

void TSpinEdit::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_CHAR: {
      const auto c = static_cast<wchar_t>(message.WParam);
      // Control characters such as Backspace and Ctrl+V pass, Enter does not. Pasted text does not
      // come as WM_CHAR, so it is put right only when read or when the focus leaves.
      const bool editingKey = c < L' ' && c != L'\r';
      if (!editingKey && !(c >= L'0' && c <= L'9') && c != L'+' && c != L'-') return;
      break;
    }
    case WM_KILLFOCUS:
      SetValue(Value());
      break;
    case WM_DESTROY:
      DestroyArrows();
      break;
  }
  TWinControl::WndProc(message);
}
