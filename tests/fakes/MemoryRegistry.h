#pragma once

#include <map>
#include <string>
#include <vector>

#include "Registry.h"

// A registry in memory that remembers how its keys were opened.
class MemoryRegistry : public Registry {
 public:
  struct Opening {
    std::u16string path;
    std::uint32_t access;
    bool forWriting;
  };
  using Values = std::map<std::u16string, RegistryValue>;

  std::unique_ptr<RegistryKey> OpenForReading(std::u16string_view path) override;
  std::unique_ptr<RegistryKey> OpenForWriting(std::u16string_view path,
                                              std::uint32_t access) override;

  std::map<std::u16string, Values> keys;  // by full path
  std::vector<Opening> openings;
  bool refuseWriting = false;  // keys cannot be opened for writing
  // How many more writes (values set or removed) are carried out: a store
  // cut short. Negative: every one.
  int writesLeft = -1;
};
