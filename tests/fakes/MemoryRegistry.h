#pragma once

#include <map>
#include <string>
#include <vector>

#include "Registry.h"

// Key paths and value names compare as the registry compares them, without
// regard to case (here of the letters A to Z only); a value replaced under
// another case keeps the name it was first written with.
struct RegistryNameOrder {
  bool operator()(std::u16string_view a, std::u16string_view b) const;
};

// A registry in memory that remembers how its keys were opened.
class MemoryRegistry : public Registry {
 public:
  struct Opening {
    std::u16string path;
    std::uint32_t access;
    bool forWriting;
  };
  using Values = std::map<std::u16string, RegistryValue, RegistryNameOrder>;

  std::unique_ptr<RegistryKey> OpenForReading(std::u16string_view path) override;
  std::unique_ptr<RegistryKey> OpenForWriting(std::u16string_view path,
                                              std::uint32_t access) override;

  std::map<std::u16string, Values, RegistryNameOrder> keys;  // by full path
  std::vector<Opening> openings;
  bool refuseWriting = false;  // keys cannot be opened for writing
  // How many more writes (values set or removed) are carried out: a store
  // cut short. Negative: every one.
  int writesLeft = -1;
};
