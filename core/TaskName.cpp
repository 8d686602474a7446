#include "TaskName.h"

#include <algorithm>

#include "AsciiCase.h"

namespace {

bool IsControl(char16_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// Latin Extended-A pairs each capital with the small letter after it, the
// capital on an even code from U+0100 to U+0137 and from U+014A to U+0177,
// on an odd one from U+0139 to U+0148 and from U+0179 to U+017E.
char16_t FoldedLatinExtendedA(char16_t c) {
  const bool evenCapitals = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((evenCapitals && c % 2 == 0) || (oddCapitals && c % 2 == 1)) return static_cast<char16_t>(c + 1);
  if (c == 0x178) return 0xFF;  // Ÿ
  if (c == 0x17F) return u's';  // long s
  return c;  // İ, ı, ĸ and ŉ have no simple folding
}

char16_t FoldedGreek(char16_t c) {
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return static_cast<char16_t>(c + 0x25);
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return static_cast<char16_t>(c + 0x3F);
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 0x20);
  if (c == 0x3C2) return 0x3C3;  // final sigma
  return c;
}

char16_t FoldedLetter(char16_t c) {
  if (c < 0x80) return FoldedAscii(c);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  if (c == 0xB5) return 0x3BC;  // micro sign
  if (c >= 0x100 && c <= 0x17F) return FoldedLatinExtendedA(c);
  if (c >= 0x386 && c <= 0x3C2) return FoldedGreek(c);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
  if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 0x20);
  return c;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool IsTaskName(std::u16string_view name) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i, ++characters) {
    const char16_t c = name[i];
    if (IsHighSurrogate(c) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || IsControl(c)) {
      return false;
    }
  }
  return characters >= 1 && characters <= LongestTaskName;
}

bool SameTaskName(std::u16string_view a, std::u16string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return FoldedLetter(x) == FoldedLetter(y); });
}
