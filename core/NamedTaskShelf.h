#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Task.h"

// A task of the user's with a name of its own, as it is kept.
struct NamedTask {
  std::u16string name;
  bool on = true;      // turned off, it stays kept but never arms
  bool armed = false;  // waiting for its moment
  std::uint32_t order = 0;  // the later it was armed, the higher
  ScheduledTask scheduled;
  bool operator==(const NamedTask&) const = default;
};

// Where the named tasks are kept: each apart from the others, so that one
// that cannot be read leaves the rest as they are.
class NamedTaskShelf {
 public:
  virtual ~NamedTaskShelf() = default;
  // Every task that can be read; what was wrong with each other one, in
  // words that name it.
  virtual std::vector<NamedTask> Load(std::vector<std::u16string>& errors) = 0;
  // Creates the task or replaces the one of its name.
  virtual void Save(const NamedTask& task) = 0;
  virtual void Remove(std::u16string_view name) = 0;
};
