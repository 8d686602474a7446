#pragma once

#include <string>

#include "WinControl.h"

// A box for a line of text, of at most `MaxLength` UTF-16 units.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  // As it stands now: what was typed since it was set, too.
  std::u16string Text() const;
  void SetText(const std::u16string& text);
  void SetMaxLength(int units);
  // Selects the whole text, as a tab into the box does.
  void SelectAll();

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;

 private:
  int maxLength_ = 0;  // none
};
