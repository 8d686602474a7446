#pragma once

#include <functional>

#include "WinControl.h"

// A window of no size that stands in for a control without a window where
// only a window will do: in the order that Tab, Shift+Tab and access keys
// go through, for Space and Enter, and for screen readers, who find a push
// button named by its caption. It is a push button to the dialog manager
// and to screen readers, but a window of the toolkit's own: a system
// button would load comctl32 (version 6, through the manifest) with the
// first window that has one. It tells its control when it gains or loses
// the keyboard focus, and when it is pressed.
class TFocusProxy : public TWinControl {
 public:
  explicit TFocusProxy(TComponent* owner);

  std::function<void(bool focused)> OnFocus;
  std::function<void()> OnPress;

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
  void Command(WORD notification) override;

 private:
  void Press();

  bool spaceDown_ = false;
};
