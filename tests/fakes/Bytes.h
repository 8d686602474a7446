/*
 * Lays out numbers and text as little-endian bytes by shifting, so the result is the same whatever
 * the byte order of the machine that runs it.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Lowest byte first: 0x01020304 gives 04 03 02 01.
inline Bytes DwordBytes(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// IEEE 754 binary64, little-endian.
inline Bytes DoubleBytes(double value) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  Bytes bytes;
  for (int i = 0; i < 8; ++i, bits >>= 8) bytes.push_back(static_cast<std::uint8_t>(bits));
  return bytes;
}

// UTF-16LE, with the terminating null unless told otherwise.
inline Bytes TextBytes(std::u16string_view text, bool terminated = true) {
  Bytes bytes;
  for (const char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  // One null code unit is two bytes, so empty text gives 00 00, or nothing when not terminated.
  if (terminated) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}
