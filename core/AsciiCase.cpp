/*
 * Compares UTF-16 text by folding A to Z one unit at a time, leaving other characters as they are.
 */
#include "AsciiCase.h"

#include <algorithm>

char16_t FoldedAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::u16string FoldedAscii(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) c = FoldedAscii(c);
  return folded;
}

bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  // Given both ends, std::equal returns false for texts of different lengths.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return FoldedAscii(x) == FoldedAscii(y); });
}

bool StartsIgnoringAsciiCase(std::u16string_view text, std::u16string_view start) {
  // An empty start matches any text.
  return text.size() >= start.size() && EqualIgnoringAsciiCase(text.substr(0, start.size()), start);
}
