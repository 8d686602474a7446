#pragma once

#include <string>
#include <string_view>

// The core keeps its texts as char16_t; Windows takes wchar_t, which is the
// same UTF-16 code unit there. Out of line, so that the copying is in the
// program once.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wchar_t is UTF-16");

std::wstring Wide(std::u16string_view text);
std::u16string Utf16(std::wstring_view text);
