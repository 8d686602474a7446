#include "TrayIcon.h"

#include <shellapi.h>

#include <algorithm>
#include <utility>

#include "Forms.h"
#include "PopupMenu.h"

namespace {

constexpr UINT TrayMessage = WM_APP + 1;
constexpr UINT IconId = 1;
constexpr std::size_t HintLength = 127;
constexpr UINT_PTR RetryTimer = 1;
// The icon's window is found by this title (the end-to-end tests click its
// balloon); it is never shown.
constexpr wchar_t WindowTitle[] = L"Sundrevel.TrayIcon";

UINT TaskbarCreated() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

HICON ApplicationIcon() {
  static const HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED));
  return icon;
}

}  // namespace

TTrayIcon::TTrayIcon(TComponent* owner)
    : TComponent(owner), window_([this](TMessage& message) { return WndProc(message); }, WS_POPUP, WindowTitle) {}

TTrayIcon::~TTrayIcon() {
  StopRetrying();
  if (shown_) Notify(NIM_DELETE);
}

void TTrayIcon::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  retries_ = 0;
  givenUp_ = false;
  if (visible) {
    Add();
  } else {
    StopRetrying();
    if (shown_) Notify(NIM_DELETE);
    shown_ = false;
  }
}

void TTrayIcon::SetHint(std::u16string hint) {
  if (hint.size() > HintLength) hint.resize(HintLength);
  if (hint == hint_) return;
  hint_ = std::move(hint);
  if (shown_) Notify(NIM_MODIFY, NIF_TIP);
}

void TTrayIcon::SetIcon(HICON icon) {
  icon_ = icon;
  if (shown_) Notify(NIM_MODIFY, NIF_ICON);
}

bool TTrayIcon::ShowBalloon(std::u16string_view title, std::u16string_view text) {
  if (givenUp_) return false;
  const TBalloon balloon{std::u16string(title), std::u16string(text)};
  if (shown_ && Balloon(balloon)) {
    held_.reset();
  } else {
    held_ = balloon;
  }
  return true;
}

std::optional<TBalloon> TTrayIcon::TakeHeldBalloon() {
  return std::exchange(held_, std::nullopt);
}

bool TTrayIcon::Balloon(const TBalloon& balloon) {
  NOTIFYICONDATAW data = Data();
  data.uFlags |= NIF_INFO;
  data.dwInfoFlags = NIIF_INFO;
  data.uTimeout = 10000;  // XP's shell keeps it at least this long
  const std::u16string_view title = std::u16string_view(balloon.title).substr(0, std::size(data.szInfoTitle) - 1);
  const std::u16string_view text = std::u16string_view(balloon.text).substr(0, std::size(data.szInfo) - 1);
  std::copy(title.begin(), title.end(), data.szInfoTitle);
  std::copy(text.begin(), text.end(), data.szInfo);
  return ShellNotify(NIM_MODIFY, data);
}

// NOTIFYICONDATAW as XP knows it: its size is what this build's headers give.
NOTIFYICONDATAW TTrayIcon::Data() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_.Handle();
  data.uID = IconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = TrayMessage;
  data.hIcon = icon_ ? icon_ : ApplicationIcon();
  std::copy(hint_.begin(), hint_.end(), data.szTip);
  return data;
}

bool TTrayIcon::Notify(DWORD action, UINT flags) {
  NOTIFYICONDATAW data = Data();
  data.uFlags = flags;
  return ShellNotify(action, data);
}

bool TTrayIcon::ShellNotify(DWORD action, NOTIFYICONDATAW& data) {
  return Shell_NotifyIconW(action, &data) != FALSE;
}

// A busy shell can report a failure and add the icon all the same: whether
// it has the icon shows in whether it takes a change to it.
void TTrayIcon::Add() {
  shown_ = Notify(NIM_ADD) || Notify(NIM_MODIFY);
  if (shown_) {
    StopRetrying();
    givenUp_ = false;
    if (held_ && Balloon(*held_)) held_.reset();
  } else if (retries_ < RetryCount) {
    SetTimer(window_.Handle(), RetryTimer, RetryInterval, nullptr);
  } else {
    StopRetrying();
    givenUp_ = true;
    if (OnGiveUp) OnGiveUp();
  }
}

void TTrayIcon::StopRetrying() {
  if (window_.HandleAllocated()) KillTimer(window_.Handle(), RetryTimer);
}

bool TTrayIcon::WndProc(TMessage& message) {
  if (message.Msg == TaskbarCreated()) {
    // The shell (re)started and knows no icon of ours.
    if (visible_) {
      retries_ = 0;
      Add();
    }
    return true;
  }
  if (message.Msg == WM_TIMER && message.WParam == RetryTimer) {
    ++retries_;
    if (visible_ && !shown_) Add();
    return true;
  }
  if (message.Msg != TrayMessage) return false;
  MouseMessage(static_cast<UINT>(message.LParam));
  return true;
}

void TTrayIcon::MouseMessage(UINT message) {
  switch (message) {
    case WM_RBUTTONUP:
      if (!PopupMenu) return;
      // The menu closes on a click elsewhere only when our thread is in front.
      if (Application) {
        SetForegroundWindow(Application->Handle());
        Application->ProcessMessages();
      }
      POINT cursor;
      GetCursorPos(&cursor);
      PopupMenu->Popup(cursor.x, cursor.y);
      break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      if (OnDblClick) OnDblClick();
      break;
    case NIN_BALLOONUSERCLICK:
      if (OnBalloonClick) OnBalloonClick();
      break;
  }
}
