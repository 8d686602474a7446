#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <string_view>

#include "Component.h"
#include "UtilityWindow.h"

class TPopupMenu;

// An icon in the notification area, with a hint, a popup menu on the right
// button and a double-click event. It comes back when the shell restarts.
class TTrayIcon : public TComponent {
 public:
  explicit TTrayIcon(TComponent* owner);
  ~TTrayIcon() override;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Cut to the 127 characters that the notification area shows.
  const std::u16string& Hint() const { return hint_; }
  void SetHint(std::u16string hint);
  // The icon shown; the application's MAINICON until set. Not owned.
  void SetIcon(HICON icon);
  // A balloon at the icon, with the information sign; nothing while the
  // icon is not shown. Texts are cut to what the shell takes.
  void ShowBalloon(std::u16string_view title, std::u16string_view text);

  TPopupMenu* PopupMenu = nullptr;
  std::function<void()> OnDblClick;
  std::function<void()> OnBalloonClick;

 private:
  bool WndProc(TMessage& message);
  NOTIFYICONDATAW Data() const;
  // What is passed is what changed: `flags` of NIF_MESSAGE, NIF_ICON and
  // NIF_TIP.
  void Notify(DWORD action, UINT flags = NIF_MESSAGE | NIF_ICON | NIF_TIP) const;
  void MouseMessage(UINT message);

  bool visible_ = false;
  std::u16string hint_;
  HICON icon_ = nullptr;
  UtilityWindow window_;
};
