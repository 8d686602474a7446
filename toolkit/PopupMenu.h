#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "Font.h"
#include "UtilityWindow.h"

// An item of a popup menu. A hidden item is left out of the menu; a
// disabled one shows greyed and cannot be chosen.
struct TMenuItem {
  std::u16string caption;
  std::function<void()> onClick;
  bool visible = true;
  bool enabled = true;
};

// A popup menu of captioned items, drawn in the blue office style: a light
// background, a blue gradient bar at the left, the item under the mouse
// framed in navy. Each item also carries its caption as its string, so that
// a screen reader can read it.
class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);

  // The item stays where it is for as long as the menu.
  TMenuItem& Add(std::u16string caption, std::function<void()> onClick);

  // Runs before the menu shows, to show, hide or grey items.
  std::function<void()> OnPopup;

  // Shows the menu with its top-left corner at a screen point and runs the
  // handler of the item chosen, if any.
  void Popup(int x, int y);

 private:
  using Item = TMenuItem;

  bool WndProc(TMessage& message);
  void Measure(MEASUREITEMSTRUCT& measure) const;
  void Draw(const DRAWITEMSTRUCT& draw) const;

  std::vector<std::unique_ptr<Item>> items_;
  TFont font_;
  TFont selectedFont_;
  UtilityWindow window_;
};
