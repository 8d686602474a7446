#pragma once

#include <string_view>

#include "WinControl.h"
#include "WindowHost.h"

// A whole number within limits: the text read as an integer, or the lowest
// value when it is not one, brought into the limits.
int SpinValueOf(std::u16string_view text, int lowest, int highest);

// An edit box for a whole number with up and down arrows that step it by 1
// within its limits. It takes digits, signs and editing keys only, and
// brings its text into the limits when the focus leaves it.
class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TComponent* owner);
  ~TSpinEdit() override;

  void SetLimits(int lowest, int highest);
  // Read from the text, as it stands now.
  int Value() const;
  void SetValue(int value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;
  void WndProc(TMessage& message) override;

 private:
  std::u16string Text() const;
  void DestroyArrows();

  int lowest_ = 0;
  int highest_ = 100;
  UniqueWindow arrows_;  // a sibling of the edit box
};
