/*
 * Turns raw registry values into numbers, byte blocks and text, and back, under one set of checks
 * whatever store implements QueryValue and SetValue. Typed reads go through Query, which makes a
 * missing or unreadable value an exception; writes go through Set, which does the same for a
 * refusal. ReadRaw bypasses both the checks and that exception. Numbers and characters are
 * assembled byte by byte, low byte first, so the stored form does not depend on the machine's own
 * byte order.
 */
#include "Registry.h"

#include <algorithm>

namespace {

constexpr std::u16string_view InvalidType = u"Invalid data type for '%s'";
constexpr std::u16string_view InvalidSize = u"Invalid data size for '%s'";
constexpr std::u16string_view ReadFailed = u"Failed to get data for '%s'";
constexpr std::u16string_view WriteFailed = u"Failed to set data for '%s'";

// Only the first %s is replaced, so a value name that itself contains %s is left as it is; a form
// without one comes back unchanged.
std::u16string Format(std::u16string_view form, std::u16string_view valueName) {
  std::u16string text(form);
  const auto at = text.find(u"%s");
  if (at != std::u16string::npos) text.replace(at, 2, valueName);
  return text;
}

void Expect(const RegistryValue& value, std::uint32_t type, std::size_t size,
            std::u16string_view name) {
  // Type is judged before size, so a value wrong in both is reported by its type.
  if (value.type != type) throw RegistryError(InvalidType, name);
  if (value.data.size() != size) throw RegistryError(InvalidSize, name);
}

bool IsText(std::uint32_t type) {
  return type == RegistryType::String || type == RegistryType::ExpandString;
}

}  // namespace

RegistryError::RegistryError(std::u16string_view form, std::u16string_view valueName)
    : AppError(Format(form, valueName)) {}

RegistryValue RegistryKey::Query(std::u16string_view name) const {
  auto value = QueryValue(name);
  if (!value) throw RegistryError(ReadFailed, name);
  return std::move(*value);
}

void RegistryKey::Set(std::u16string_view name, std::uint32_t type,
                      std::span<const std::uint8_t> data) {
  if (!SetValue(name, type, data)) throw RegistryError(WriteFailed, name);
}

std::optional<RegistryValue> RegistryKey::ReadRaw(std::u16string_view name) const {
  if (!HasValue(name)) return std::nullopt;
  return QueryValue(name);
}

std::uint32_t RegistryKey::ReadDword(std::u16string_view name) const {
  const auto value = Query(name);
  Expect(value, RegistryType::Dword, 4, name);
  const auto& d = value.data;
  // Bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300. Each byte is widened to unsigned first, so a
  // top byte of 0x80 or more is not shifted into an int's sign.
  return static_cast<std::uint32_t>(d[0]) | static_cast<std::uint32_t>(d[1]) << 8 |
         static_cast<std::uint32_t>(d[2]) << 16 | static_cast<std::uint32_t>(d[3]) << 24;
}

std::uint32_t RegistryKey::ReadDwordWithin(std::u16string_view name, std::uint32_t lowest,
                                           std::uint32_t highest) const {
  const std::uint32_t value = ReadDword(name);
  if (value < lowest || value > highest) throw RegistryError(u"Invalid value for '%s'", name);
  return value;
}

std::array<std::uint8_t, 8> RegistryKey::ReadBinary8(std::u16string_view name) const {
  const auto value = Query(name);
  Expect(value, RegistryType::Binary, 8, name);
  std::array<std::uint8_t, 8> bytes{};
  // Expect has settled that there are exactly 8 bytes; a longer value would run past the array.
  std::copy(value.data.begin(), value.data.end(), bytes.begin());
  return bytes;
}

std::u16string RegistryKey::ReadText(std::u16string_view name) const {
  const auto value = Query(name);
  // This must come before the type check, or an empty value of another type would be an error.
  if (value.data.empty()) return {};
  if (!IsText(value.type)) throw RegistryError(InvalidType, name);
  std::u16string text;
  // Stops at the last whole pair: 5 bytes give at most two characters, and text stored without a
  // null ends with its data.
  for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
    const auto c = static_cast<char16_t>(value.data[i] | value.data[i + 1] << 8);
    if (c == u'\0') break;
    text += c;
  }
  return text;
}

void RegistryKey::WriteDword(std::u16string_view name, std::uint32_t value) {
  const std::array<std::uint8_t, 4> bytes{
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  Set(name, RegistryType::Dword, bytes);
}

void RegistryKey::WriteBinary(std::u16string_view name, std::span<const std::uint8_t> data) {
  Set(name, RegistryType::Binary, data);
}

void RegistryKey::WriteText(std::u16string_view name, std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  // Two bytes for each UTF-16 unit and two for the null: "ab" takes 6 bytes, 61 00 62 00 00 00.
  bytes.reserve((text.size() + 1) * 2);
  for (const char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  Set(name, RegistryType::String, bytes);
}
