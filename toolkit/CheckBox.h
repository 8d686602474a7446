#pragma once

#include <functional>

#include "WinControl.h"

// The system's check box. Each is a tab stop of its own and a group of its
// own; its background is what its parent shows under it.
class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  // The user checked or cleared it (with the mouse or the keyboard).
  std::function<void()> OnClick;

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;
  void WndProc(TMessage& message) override;

 private:
  bool checked_ = false;
  bool setting_ = false;  // the check is being set by the program
};
