#pragma once

#include <string>
#include <string_view>

// Options, paths and addresses are told apart without regard to the case
// of the letters A to Z only: the comparison must not depend on the
// user's locale.
char16_t FoldedAscii(char16_t c);
std::u16string FoldedAscii(std::u16string_view text);
bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
bool StartsIgnoringAsciiCase(std::u16string_view text, std::u16string_view start);
