/*
 * Shows one tooltip for the whole program, driven by two timers on a utility window. When the
 * mouse enters a control, any showing hint is hidden and, if the control has a hint to show, the
 * control is remembered and the show timer starts. When that timer fires, the text is read and
 * placed by the pointer, and a second timer takes it down again. The remembered control is a bare
 * pointer, so HintForget must be called before a control is destroyed.
 */
#include "Hint.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "CommonControls.h"
#include "Control.h"
#include "Mouse.h"
#include "UtilityWindow.h"
#include "WideText.h"

namespace {

constexpr UINT_PTR ShowTimer = 1, HideTimer = 2;
constexpr UINT ShowDelay = 500, ShowFor = 2500;
constexpr UINT_PTR ToolId = 1;

HWND MakeTooltip(HWND owner) {
  LoadCommonControls();
  return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

class HintWindow {
 public:
  // The order of the members matters: the tooltip is created with owner_'s handle, and the tool is
  // registered in the body, once text_ has a buffer to point to.
  HintWindow()
      : owner_([this](TMessage& message) {
          if (message.Msg != WM_TIMER) return false;
          Timer(message.WParam);
          return true;
        }),
        tooltip_(MakeTooltip(owner_.Handle())) {
    TOOLINFOW tool = Tool();
    SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }

  void Entered(TControl* control) {
    // Hiding also stops both timers, so each control entered begins the full 500 ms wait afresh.
    Hide();
    pending_ = control && control->ShowHint() && !control->Hint().empty() ? control : nullptr;
    if (pending_) SetTimer(owner_.Handle(), ShowTimer, ShowDelay, nullptr);
  }

  void Forget(TControl* control) {
    if (pending_ == control) Entered(nullptr);
  }

 private:
  TOOLINFOW Tool() {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // A tracking tooltip appears only when told to, and exactly at the position it is given.
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner_.Handle();
    tool.uId = ToolId;
    tool.lpszText = text_.data();
    return tool;
  }

  void Timer(WPARAM which) {
    // A window timer repeats until it is killed; this makes each of them fire once.
    KillTimer(owner_.Handle(), which);
    // The show timer may fire after the mouse has gone elsewhere, so the hint appears only if its
    // control is still under the pointer.
    if (which == HideTimer || !pending_ || pending_ != MouseControl()) {
      Hide();
      return;
    }
    text_ = Wide(pending_->Hint());
    TOOLINFOW tool = Tool();
    SendMessageW(tooltip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    POINT cursor{};
    GetCursorPos(&cursor);
    SendMessageW(tooltip_.get(), TTM_TRACKPOSITION, 0, MAKELPARAM(cursor.x, cursor.y + 20));
    SendMessageW(tooltip_.get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    SetTimer(owner_.Handle(), HideTimer, ShowFor, nullptr);
  }

  void Hide() {
    KillTimer(owner_.Handle(), ShowTimer);
    KillTimer(owner_.Handle(), HideTimer);
    TOOLINFOW tool = Tool();
    SendMessageW(tooltip_.get(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  }

  UtilityWindow owner_;
  UniqueWindow tooltip_;
  TControl* pending_ = nullptr;
  std::wstring text_ = std::wstring(1, L'\0');
};

// Made when first needed, so that a program without hints has no tooltip.
HintWindow* Hints(bool make) {
  static std::unique_ptr<HintWindow> hints;
  if (!hints && make) hints = std::make_unique<HintWindow>();
  return hints.get();
}

}  // namespace

void HintMouseEntered(TControl* control) {
  // Only a control with a hint to show creates the window, but one that exists hears of every
  // change, null included, so that leaving a control hides its hint.
  if (HintWindow* hints = Hints(control && control->ShowHint() && !control->Hint().empty())) {
    hints->Entered(control);
  }
}

void HintForget(TControl* control) {
  if (HintWindow* hints = Hints(false)) hints->Forget(control);
}
