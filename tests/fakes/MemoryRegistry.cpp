/*
 * Serves registry keys out of maps held in a MemoryRegistry. Opening a key logs the request and
 * hands back a MemoryKey that points into the registry's map, so writes through one key show at
 * once through another on the same path. The registry must outlive its keys, and the map entry
 * must stay while a key on it is in use.
 */
#include "MemoryRegistry.h"

#include <algorithm>

#include "AsciiCase.h"

namespace {

class MemoryKey : public RegistryKey {
 public:
  MemoryKey(MemoryRegistry& registry, MemoryRegistry::Values* values, bool writable)
      : registry_(registry), values_(values), writable_(writable) {}

  bool HasValue(std::u16string_view name) const override {
    return values_ && values_->contains(std::u16string(name));
  }

  std::vector<std::u16string> ValueNames() const override {
    std::vector<std::u16string> names;
    if (values_) {
      for (const auto& [name, value] : *values_) names.push_back(name);
    }
    return names;
  }

  void DeleteValue(std::u16string_view name) override {
    // The order matters: only an open, writable key draws on the write allowance. Removing a name
    // that is not there still uses up one write.
    if (values_ && writable_ && Write()) values_->erase(std::u16string(name));
  }

 protected:
  std::optional<RegistryValue> QueryValue(std::u16string_view name) const override {
    if (!HasValue(name)) return std::nullopt;
    return values_->at(std::u16string(name));
  }

  bool SetValue(std::u16string_view name, std::uint32_t type,
                std::span<const std::uint8_t> data) override {
    if (!values_ || !writable_ || !Write()) return false;
    (*values_)[std::u16string(name)] = RegistryValue{type, {data.begin(), data.end()}};
    return true;
  }

 private:
  // Takes one write from the allowance shared by the registry's keys: with writesLeft at 2, two
  // calls succeed and the third is refused. A negative count is left as it is.
  bool Write() {
    if (registry_.writesLeft == 0) return false;
    if (registry_.writesLeft > 0) --registry_.writesLeft;
    return true;
  }

  MemoryRegistry& registry_;
  MemoryRegistry::Values* values_;  // null: the key is not open
  bool writable_;
};

}  // namespace

bool RegistryNameOrder::operator()(std::u16string_view a, std::u16string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
    return FoldedAscii(x) < FoldedAscii(y);
  });
}

std::unique_ptr<RegistryKey> MemoryRegistry::OpenForReading(std::u16string_view path) {
  openings.push_back({std::u16string(path), RegistryAccess::Read, false});
  // Looks up with find, so reading a missing path creates nothing and yields a key without values.
  const auto key = keys.find(std::u16string(path));
  return std::make_unique<MemoryKey>(*this, key == keys.end() ? nullptr : &key->second, false);
}

std::unique_ptr<RegistryKey> MemoryRegistry::OpenForWriting(std::u16string_view path,
                                                            std::uint32_t access) {
  openings.push_back({std::u16string(path), access, true});
  // Indexing creates a missing key even if no value is ever set; a refused opening creates none.
  return std::make_unique<MemoryKey>(*this, refuseWriting ? nullptr : &keys[std::u16string(path)], true);
}
