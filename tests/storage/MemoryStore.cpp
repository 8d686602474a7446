/*
 * Backs the storage tests with a MemoryRegistry. The code under test goes through registry(),
 * while the tests plant and inspect values directly in the key map, so their own steps add no
 * openings and use up none of writesLeft.
 */
#include "StoreUnderTest.h"
#include "fakes/MemoryRegistry.h"

namespace {

class MemoryStore : public StoreUnderTest {
 public:
  Registry& registry() override { return registry_; }

  // Creates the key if needed and takes data of whatever type and size, which lets a test plant
  // values that the storage code would refuse to save.
  void Put(std::u16string_view path, std::u16string_view name, std::uint32_t type,
           const Bytes& data) override {
    registry_.keys[std::u16string(path)][std::u16string(name)] = RegistryValue{type, data};
  }

  std::optional<RegistryValue> Get(std::u16string_view path, std::u16string_view name) override {
    const auto key = registry_.keys.find(std::u16string(path));
    if (key == registry_.keys.end()) return std::nullopt;
    const auto value = key->second.find(std::u16string(name));
    if (value == key->second.end()) return std::nullopt;
    return value->second;
  }

  std::vector<std::u16string> ValueNames(std::u16string_view path) override {
    std::vector<std::u16string> names;
    for (const auto& [name, value] : registry_.keys[std::u16string(path)]) names.push_back(name);
    return names;
  }

  bool KeyExists(std::u16string_view path) override {
    return registry_.keys.contains(std::u16string(path));
  }

  void RemoveKey(std::u16string_view path) override { registry_.keys.erase(std::u16string(path)); }

 private:
  MemoryRegistry registry_;
};

}  // namespace

std::unique_ptr<StoreUnderTest> MakeStoreUnderTest() {
  return std::make_unique<MemoryStore>();
}
