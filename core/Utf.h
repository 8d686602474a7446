#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's texts are UTF-16, as Windows keeps them; exception texts
// (what()) are UTF-8.
std::vector<char> Utf8Bytes(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Inline, so that a program that has no other use for std::string does
// not link it.
inline std::string ToUtf8(std::u16string_view text) {
  const std::vector<char> bytes = Utf8Bytes(text);
  return std::string(bytes.begin(), bytes.end());
}
