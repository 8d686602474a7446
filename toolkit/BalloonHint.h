#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>

#include "Component.h"
#include "Handles.h"
#include "UtilityWindow.h"
#include "WindowHost.h"

// A balloon with the information sign, a title and a text, pointing at a
// place on the screen for ShowFor milliseconds: what a window shows where a
// tray icon's balloon cannot be.
class TBalloonHint : public TComponent {
 public:
  explicit TBalloonHint(TComponent* owner);

  void Show(POINT at, std::u16string_view title, std::u16string_view text);
  void Hide();

  unsigned ShowFor = 10000;

 private:
  TOOLINFOW Tool();

  UtilityWindow owner_;
  UniqueWindow tooltip_;  // made when first shown
  std::wstring title_, text_;
};
