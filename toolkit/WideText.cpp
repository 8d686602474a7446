/*
 * Copies UTF-16 code units one by one between string types.
 */
#include "WideText.h"

std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

std::u16string Utf16(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}
