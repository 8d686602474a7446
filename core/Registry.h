#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Error.h"

// The registry as the program uses it: keys of the current user's hive,
// values read and written with one set of rules, whatever store is behind.

// Value types, numbered as the Windows registry numbers them.
namespace RegistryType {
constexpr std::uint32_t String = 1;        // REG_SZ
constexpr std::uint32_t ExpandString = 2;  // REG_EXPAND_SZ
constexpr std::uint32_t Binary = 3;        // REG_BINARY
constexpr std::uint32_t Dword = 4;         // REG_DWORD
}  // namespace RegistryType

// Access masks, as Windows defines them.
namespace RegistryAccess {
constexpr std::uint32_t Read = 0x20019;       // KEY_READ
constexpr std::uint32_t ReadWrite = 0x2001F;  // KEY_READ | KEY_WRITE
constexpr std::uint32_t AllAccess = 0xF003F;  // KEY_ALL_ACCESS
}  // namespace RegistryAccess

struct RegistryValue {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;

  bool operator==(const RegistryValue&) const = default;
};

// A failed read or write; the text names the value.
class RegistryError : public AppError {
 public:
  RegistryError(std::u16string_view form, std::u16string_view valueName);
};

// An open key, closed when destroyed. A key that could not be opened is
// still a key: it has no values and takes no writes.
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // Present whatever its type; the type is judged by the reads. Names
  // compare without regard to case, as the registry compares them.
  virtual bool HasValue(std::u16string_view name) const = 0;
  // The names of the key's values, as stored, in the store's order; those
  // listed before a failure when the listing fails.
  virtual std::vector<std::u16string> ValueNames() const = 0;

  // The value as stored, whatever its type; nothing when it is absent or
  // cannot be read.
  std::optional<RegistryValue> ReadRaw(std::u16string_view name) const;
  // REG_DWORD of exactly 4 bytes.
  std::uint32_t ReadDword(std::u16string_view name) const;
  // The same, from `lowest` to `highest`; another number is an invalid value.
  std::uint32_t ReadDwordWithin(std::u16string_view name, std::uint32_t lowest, std::uint32_t highest) const;
  // REG_BINARY of exactly 8 bytes.
  std::array<std::uint8_t, 8> ReadBinary8(std::u16string_view name) const;
  // REG_SZ or REG_EXPAND_SZ up to the first null character, taken as
  // stored; a value without data, of any type, is the empty text.
  std::u16string ReadText(std::u16string_view name) const;

  void WriteDword(std::u16string_view name, std::uint32_t value);
  void WriteBinary(std::u16string_view name, std::span<const std::uint8_t> data);
  // REG_SZ with its terminating null.
  void WriteText(std::u16string_view name, std::u16string_view text);

  // Removes the value if there is one; a refusal is not reported.
  virtual void DeleteValue(std::u16string_view name) = 0;

 protected:
  // The value's type and data; nothing when it cannot be read.
  virtual std::optional<RegistryValue> QueryValue(std::u16string_view name) const = 0;
  // Creates or replaces the value; false when that is refused.
  virtual bool SetValue(std::u16string_view name, std::uint32_t type,
                        std::span<const std::uint8_t> data) = 0;

 private:
  RegistryValue Query(std::u16string_view name) const;
  void Set(std::u16string_view name, std::uint32_t type, std::span<const std::uint8_t> data);
};

// The current user's hive. Opening never fails: the outcome shows in what
// the key then reads and writes.
class Registry {
 public:
  virtual ~Registry() = default;

  // Read only; nothing is created.
  virtual std::unique_ptr<RegistryKey> OpenForReading(std::u16string_view path) = 0;
  // Creates the key, and any missing key above it, when absent.
  virtual std::unique_ptr<RegistryKey> OpenForWriting(std::u16string_view path,
                                                      std::uint32_t access) = 0;
};
