#pragma once

#include <string>
#include <vector>

#include "WinControl.h"

// A drop-down list to choose one text from. The items live in the control
// once it has a window, and are kept here until then.
class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);

  void SetItems(std::vector<std::u16string> items);
  const std::vector<std::u16string>& Items() const { return items_; }
  // -1: none chosen.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // How wide the list is when it drops down, for items longer than the box.
  void SetDroppedWidth(int width);

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;

 private:
  void FillList();

  std::vector<std::u16string> items_;
  int index_ = -1;
  int droppedWidth_ = 0;
};
