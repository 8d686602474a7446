#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform.h"

// A window found open: its handle, and the thread that made it. A handle
// given again to a later window is of another thread most of the time, so
// the two together tell the window found from one that took its handle.
struct OpenWindow {
  std::uintptr_t handle = 0;
  std::uint32_t thread = 0;
  bool operator==(const OpenWindow&) const = default;
};

// Whether a window's title holds `text`: the letters A to Z without regard
// to case, every other character as it is.
bool TitleHolds(std::u16string_view title, std::u16string_view text);

// What the platform tells of the windows on the desktop: the visible
// top-level windows with a title, but this program's own.
class Windows {
 public:
  virtual ~Windows() = default;
  // The first of them from the top whose title holds `text`.
  virtual std::optional<OpenWindow> FindTitled(std::u16string_view text) = 0;
  // Whether the window found is still there and shown.
  virtual bool StillOpen(const OpenWindow& window) = 0;
};

// How often a window waited for is looked at: a close is noticed at most
// this late.
constexpr Milliseconds WindowLookEvery = 5 * 1000;

// A desktop without windows: for a scheduler given none to look at.
Windows& NoWindows();
