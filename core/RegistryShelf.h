#pragma once

#include "NamedTaskShelf.h"
#include "NamedTasks.h"

// The named tasks as the user's registry keeps them (NamedTasks.h).
class RegistryShelf : public NamedTaskShelf {
 public:
  explicit RegistryShelf(Registry& registry) : registry_(registry) {}
  std::vector<NamedTask> Load(std::vector<std::u16string>& errors) override;
  void Save(const NamedTask& task) override;
  void Remove(std::u16string_view name) override;

 private:
  Registry& registry_;
};
