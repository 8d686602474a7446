// The storage tests against Wine's real registry, in the test prefix.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include "WideText.h"
#include "WinRegistry.h"
#include "storage/StoreUnderTest.h"

namespace {

// Opens without creating: a missing key, or one that refuses this access, gives an empty handle,
// which the callers test.
UniqueHkey OpenRaw(std::u16string_view path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, access, &key) != ERROR_SUCCESS) return {};
  return UniqueHkey(key);
}

// Only registry() leads to the class under test. The other methods go straight to the Windows
// calls, so a mistake in WinRegistry cannot hide itself by being made both in writing and in
// reading.
class WineStore : public StoreUnderTest {
 public:
  Registry& registry() override { return registry_; }

  void Put(std::u16string_view path, std::u16string_view name, std::uint32_t type,
           const Bytes& data) override {
    HKEY raw = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &raw, nullptr), ERROR_SUCCESS);
    const UniqueHkey key(raw);
    // The bytes are stored just as given, with type and size unchecked, so a test can put down
    // values that are malformed.
    ASSERT_EQ(RegSetValueExW(key.get(), Wide(name).c_str(), 0, type,
                             data.empty() ? nullptr : data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }

  std::optional<RegistryValue> Get(std::u16string_view path, std::u16string_view name) override {
    const UniqueHkey key = OpenRaw(path, KEY_QUERY_VALUE);
    DWORD type = 0, size = 0;
    // The first query has no buffer and tells the type and size; a result other than 0 is an error
    // and counts as no value.
    if (!key || RegQueryValueExW(key.get(), Wide(name).c_str(), nullptr, &type, nullptr, &size)) {
      return std::nullopt;
    }
    RegistryValue value{type, Bytes(size)};
    RegQueryValueExW(key.get(), Wide(name).c_str(), nullptr, &type, value.data.data(), &size);
    return value;
  }

  std::vector<std::u16string> ValueNames(std::u16string_view path) override {
    std::vector<std::u16string> names;
    const UniqueHkey key = OpenRaw(path, KEY_QUERY_VALUE);
    wchar_t name[256];
    for (DWORD index = 0; key; ++index) {
      // Room going in, characters without the terminator coming out, so it has to be set again for
      // each name.
      DWORD length = 256;
      if (RegEnumValueW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr)) break;
      names.push_back(Utf16(std::wstring_view(name, length)));
    }
    return names;
  }

  bool KeyExists(std::u16string_view path) override { return bool(OpenRaw(path, KEY_READ)); }

  void RemoveKey(std::u16string_view path) override {
    // Deletes the subkeys as well. The result is dropped, so removing a key that is not there does
    // nothing.
    SHDeleteKeyW(HKEY_CURRENT_USER, Wide(path).c_str());
  }

 private:
  WinRegistry registry_;
};

}  // namespace

std::unique_ptr<StoreUnderTest> MakeStoreUnderTest() {
  return std::make_unique<WineStore>();
}
