#pragma once

#include <optional>
#include <vector>

#include "Registry.h"
#include "Sundrevel_data.h"
#include "TaskKeeper.h"

// Where the task is kept between runs. The user's deliberate changes (a task
// armed or cancelled, or moved on) store the whole record. The store at exit
// writes the record only when it was whole and has not changed since this
// copy last loaded or stored it: a partial record stays partial, and a task
// that someone else stored meanwhile is never replaced.
class TaskStore : public TaskKeeper {
 public:
  TaskStore(Registry& registry, const WindowsVersion& windows);

  // A value that cannot be read ends the load with its error; nothing is
  // then written at exit.
  void Load(TShutData& task);
  void Save(const TShutData& task) override;
  void SaveAtExit(const TShutData& task);

 private:
  // Every value of the record as it is, in the order of StoredValues.
  using Snapshot = std::vector<std::optional<RegistryValue>>;
  Snapshot ReadStored();

  Registry& registry_;
  const WindowsVersion& windows_;
  std::optional<Snapshot> seen_;  // as this copy last loaded or stored it
};
