/*
 * Gives access to keys under one registry root through the Win32 calls. Both ways of opening
 * return a key object even when the open failed; it then holds no handle, so reads find nothing,
 * SetValue returns false and DeleteValue does nothing. A refused open shows only in those results.
 */
#include "WinRegistry.h"

#include "WideText.h"

namespace {

class WinRegistryKey : public RegistryKey {
 public:
  explicit WinRegistryKey(UniqueHkey key) : key_(std::move(key)) {}

  bool HasValue(std::u16string_view name) const override {
    return key_ && RegQueryValueExW(key_.get(), Wide(name).c_str(), nullptr, nullptr, nullptr,
                                    nullptr) == ERROR_SUCCESS;
  }

  std::vector<std::u16string> ValueNames() const override {
    std::vector<std::u16string> names;
    if (!key_) return names;
    // The longest name a value can have, and its null.
    std::wstring name(16384, L'\0');
    for (DWORD index = 0;; ++index) {
      // Capacity of the buffer going in, length of the name without its null coming back, so it is
      // set afresh for each value.
      DWORD length = static_cast<DWORD>(name.size());
      if (RegEnumValueW(key_.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS) {
        break;
      }
      names.push_back(Utf16(std::wstring_view(name.data(), length)));
    }
    return names;
  }

  void DeleteValue(std::u16string_view name) override {
    if (key_) RegDeleteValueW(key_.get(), Wide(name).c_str());
  }

 protected:
  std::optional<RegistryValue> QueryValue(std::u16string_view name) const override {
    if (!key_) return std::nullopt;
    const std::wstring wideName = Wide(name);
    RegistryValue value;
    DWORD size = 0;
    LONG status = ERROR_MORE_DATA;
    // The value may grow between asking its size and reading it.
    while (status == ERROR_MORE_DATA) {
      // The first turn passes no buffer and only learns the size. For a value of 10 bytes it
      // succeeds with size 10 against an empty buffer, which counts as more data, and the second
      // turn reads them. An empty value takes one turn.
      value.data.resize(size);
      DWORD type = 0;
      status = RegQueryValueExW(key_.get(), wideName.c_str(), nullptr, &type,
                                value.data.empty() ? nullptr : value.data.data(), &size);
      value.type = type;
      if (status == ERROR_SUCCESS && size > value.data.size()) status = ERROR_MORE_DATA;
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    // The value may also have shrunk since its size was asked; this cuts off the unused tail.
    value.data.resize(size);
    return value;
  }

  bool SetValue(std::u16string_view name, std::uint32_t type,
                std::span<const std::uint8_t> data) override {
    return key_ && RegSetValueExW(key_.get(), Wide(name).c_str(), 0, type, data.data(),
                                  static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
  }

 private:
  UniqueHkey key_;
};

UniqueHkey Open(HKEY root, const std::wstring& path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return {};
  return UniqueHkey(key);
}

}  // namespace

std::unique_ptr<RegistryKey> WinRegistry::OpenForReading(std::u16string_view path) {
  const std::wstring widePath = Wide(path);
  UniqueHkey key;
  // KEY_READ includes the right to be notified, which the second set drops; the last is still
  // enough to read and list values. A missing key fails all three.
  for (const REGSAM access : {REGSAM{KEY_READ},
                              REGSAM{STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS},
                              REGSAM{KEY_QUERY_VALUE}}) {
    key = Open(root_, widePath, access);
    if (key) break;
  }
  return std::make_unique<WinRegistryKey>(std::move(key));
}

std::unique_ptr<RegistryKey> WinRegistry::OpenForWriting(std::u16string_view path,
                                                         std::uint32_t access) {
  HKEY key = nullptr;
  // Opens the key if it exists, otherwise creates it together with any missing parent keys.
  if (RegCreateKeyExW(root_, Wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      access, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    key = nullptr;
  }
  return std::make_unique<WinRegistryKey>(UniqueHkey(key));
}
