#pragma once

#include <functional>

#include "WinControl.h"

// The system's radio button. The radio buttons that share a parent form a
// group: checking one clears the others, and the checked one takes the
// group's tab stop, so Tab goes to it; the arrow keys move the check from
// radio button to radio button of the group, past any other control that
// shares the parent.
class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* owner);
  TRadioButton* AsRadioButton() override { return this; }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  // The check came or went, by the user or by the program.
  std::function<void()> OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;
  void WndProc(TMessage& message) override;

 private:
  bool FirstOfGroup() const;
  void CheckedChanged(bool checked);
  void MoveCheck(bool forward);

  bool checked_ = false;
};
