#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Registry.h"
#include "fakes/Bytes.h"

// The store that the storage tests run against: the registry in memory on
// the host, Wine's real registry on Windows. Each test program links one.
class StoreUnderTest {
 public:
  virtual ~StoreUnderTest() = default;
  virtual Registry& registry() = 0;

  // Raw access around the rules under test.
  virtual void Put(std::u16string_view path, std::u16string_view name, std::uint32_t type,
                   const Bytes& data) = 0;
  virtual std::optional<RegistryValue> Get(std::u16string_view path,
                                           std::u16string_view name) = 0;
  virtual std::vector<std::u16string> ValueNames(std::u16string_view path) = 0;
  virtual bool KeyExists(std::u16string_view path) = 0;
  virtual void RemoveKey(std::u16string_view path) = 0;
};

std::unique_ptr<StoreUnderTest> MakeStoreUnderTest();
