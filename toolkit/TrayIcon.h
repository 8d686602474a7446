#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Component.h"
#include "UtilityWindow.h"

class TPopupMenu;

// A balloon's title and text.
struct TBalloon {
  std::u16string title, text;
};

// An icon in the notification area, with a hint, a popup menu on the right
// button, a double-click event and balloons. Adding it is checked: when the
// shell is not ready (at logon), it is tried again every RetryInterval for
// RetryCount times, and whenever the shell (re)starts.
class TTrayIcon : public TComponent {
 public:
  explicit TTrayIcon(TComponent* owner);
  ~TTrayIcon() override;

  // Asked for; Shown tells whether the shell has it.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Shown() const { return shown_; }
  // Cut to the 127 characters that the notification area shows.
  const std::u16string& Hint() const { return hint_; }
  void SetHint(std::u16string hint);
  // The icon shown; the application's MAINICON until set. Not owned.
  void SetIcon(HICON icon);
  // A balloon at the icon, with the information sign. Asked for while the
  // icon is not shown yet, the last one is held and shown when the icon is.
  // False when the shell never took the icon: nothing is held then. Texts
  // are cut to what the shell takes.
  bool ShowBalloon(std::u16string_view title, std::u16string_view text);
  // Drops the balloon held, if any.
  void ForgetBalloon() { held_.reset(); }
  // The balloon held, which is then no longer held.
  std::optional<TBalloon> TakeHeldBalloon();

  TPopupMenu* PopupMenu = nullptr;
  unsigned RetryInterval = 2000;
  int RetryCount = 30;
  std::function<void()> OnDblClick;
  std::function<void()> OnBalloonClick;
  // The shell did not take the icon, however often it was asked. A balloon
  // held is still there to take.
  std::function<void()> OnGiveUp;

 protected:
  // The shell's Shell_NotifyIconW; tests stand in for it.
  virtual bool ShellNotify(DWORD action, NOTIFYICONDATAW& data);

 private:
  bool WndProc(TMessage& message);
  NOTIFYICONDATAW Data();
  // What is passed is what changed: `flags` of NIF_MESSAGE, NIF_ICON and
  // NIF_TIP.
  bool Notify(DWORD action, UINT flags = NIF_MESSAGE | NIF_ICON | NIF_TIP);
  void Add();
  void StopRetrying();
  void MouseMessage(UINT message);
  bool Balloon(const TBalloon& balloon);

  bool visible_ = false;
  bool shown_ = false;
  bool givenUp_ = false;
  std::optional<TBalloon> held_;
  int retries_ = 0;
  std::u16string hint_;
  HICON icon_ = nullptr;
  UtilityWindow window_;
};
