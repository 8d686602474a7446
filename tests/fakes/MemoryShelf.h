#pragma once

#include <map>
#include <string>
#include <vector>

#include "NamedTaskShelf.h"
#include "TaskName.h"

// The named tasks kept in memory, by name as SameTaskName tells them apart.
class MemoryShelf : public NamedTaskShelf {
 public:
  std::vector<NamedTask> Load(std::vector<std::u16string>& errors) override {
    errors = loadErrors;
    std::vector<NamedTask> tasks;
    for (const auto& [key, task] : kept) tasks.push_back(task);
    return tasks;
  }
  void Save(const NamedTask& task) override { kept[Key(task.name)] = task; }
  void Remove(std::u16string_view name) override { kept.erase(Key(name)); }

  // The name of the task kept that is the same as `name`, or `name`.
  std::u16string Key(std::u16string_view name) const {
    for (const auto& [key, task] : kept) {
      if (SameTaskName(key, name)) return key;
    }
    return std::u16string(name);
  }

  std::map<std::u16string, NamedTask> kept;
  std::vector<std::u16string> loadErrors;
};

