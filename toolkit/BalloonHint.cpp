/*
 * Shows a tracking balloon tooltip at a screen position and takes it down when a timer runs out.
 * The tooltip is made at the first Show, owned by a utility window that also receives the timer
 * message, and is then reused with new text, title and place.
 */
#include "BalloonHint.h"

#include <commctrl.h>

#include "CommonControls.h"
#include "Dpi.h"
#include "WideText.h"

namespace {

constexpr UINT_PTR ToolId = 1, HideTimer = 1;
constexpr int WidestLine = 320;

}  // namespace

TBalloonHint::TBalloonHint(TComponent* owner)
    : TComponent(owner), owner_([this](TMessage& message) {
        if (message.Msg != WM_TIMER || message.WParam != HideTimer) return false;
        Hide();
        return true;
      }) {}

// lpszText points into text_, so the result holds only until text_ is next assigned; each use
// builds a new one.
TOOLINFOW TBalloonHint::Tool() {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = owner_.Handle();
  tool.uId = ToolId;
  tool.lpszText = text_.data();
  return tool;
}

void TBalloonHint::Show(POINT at, std::u16string_view title, std::u16string_view text) {
  title_ = Wide(title);
  text_ = Wide(text);
  if (!tooltip_) {
    LoadCommonControls();
    tooltip_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner_.Handle(), nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
    TOOLINFOW tool = Tool();
    SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip_.get(), TTM_SETMAXTIPWIDTH, 0, Scaled(WidestLine));
  }
  TOOLINFOW tool = Tool();
  SendMessageW(tooltip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tooltip_.get(), TTM_SETTITLEW, TTI_INFO, reinterpret_cast<LPARAM>(title_.c_str()));
  SendMessageW(tooltip_.get(), TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(tooltip_.get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  // Setting a timer under the same id replaces the running one: shown at 0 and again at 6000 with
  // the default ShowFor, the balloon goes at 16000.
  SetTimer(owner_.Handle(), HideTimer, ShowFor, nullptr);
}

void TBalloonHint::Hide() {
  // A WM_TIMER timer repeats until killed; without a window there is none to kill.
  if (owner_.HandleAllocated()) KillTimer(owner_.Handle(), HideTimer);
  if (!tooltip_) return;
  TOOLINFOW tool = Tool();
  SendMessageW(tooltip_.get(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}
