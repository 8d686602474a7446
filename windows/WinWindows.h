#pragma once

#include <string>
#include <vector>

#include "WindowClose.h"

// The windows on the desktop, as EnumWindows gives them from the top: the
// visible top-level windows with a title, owned ones too (a copy's
// progress, an export's dialog), but none of this program's.
class WinWindows : public Windows {
 public:
  std::optional<OpenWindow> FindTitled(std::u16string_view text) override;
  // Still a window, still shown, and still of the thread that made the one
  // found: a handle given again to another window does not count.
  bool StillOpen(const OpenWindow& window) override;
};

// Their titles, each once, from the top: what the settings window offers.
std::vector<std::u16string> WindowTitles();
