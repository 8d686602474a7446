#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Component.h"
#include "Font.h"
#include "UtilityWindow.h"

// A popup menu of captioned items, drawn in the blue office style: a light
// background, a blue gradient bar at the left, the item under the mouse
// framed in navy.
class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);

  void Add(std::u16string caption, std::function<void()> onClick);

  // Shows the menu with its top-left corner at a screen point and runs the
  // handler of the item chosen, if any.
  void Popup(int x, int y);

 private:
  struct Item {
    std::u16string caption;
    std::function<void()> onClick;
  };

  bool WndProc(TMessage& message);
  void Measure(MEASUREITEMSTRUCT& measure) const;
  void Draw(const DRAWITEMSTRUCT& draw) const;

  std::vector<Item> items_;
  TFont font_;
  TFont selectedFont_;
  UtilityWindow window_;
};
