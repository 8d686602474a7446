/*
 * Matches window titles against a wanted text, and supplies the empty desktop that has no window
 * to find.
 */
#include "WindowClose.h"

#include <algorithm>

#include "AsciiCase.h"

bool TitleHolds(std::u16string_view title, std::u16string_view text) {
  const auto same = [](char16_t a, char16_t b) { return FoldedAscii(a) == FoldedAscii(b); };
  // An empty text is held by every title but an empty one.
  return std::search(title.begin(), title.end(), text.begin(), text.end(), same) != title.end();
}

namespace {

class NoDesktop final : public Windows {
 public:
  std::optional<OpenWindow> FindTitled(std::u16string_view) override { return std::nullopt; }
  bool StillOpen(const OpenWindow&) override { return false; }
};

}  // namespace

Windows& NoWindows() {
  static NoDesktop none;
  return none;
}
