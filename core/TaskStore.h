#pragma once

#include <optional>

#include "Registry.h"
#include "Sundrevel_data.h"

// Where the task is kept between runs. The user's deliberate changes (a task
// armed or cancelled, or moved on) store the whole record. The store at exit
// writes only the values this copy loaded or stored, so a partial record
// stays partial; and nothing at all when the stored values have changed
// since this copy last loaded or stored them, so it never replaces a task
// that someone else stored meanwhile.
class TaskStore {
 public:
  TaskStore(Registry& registry, const WindowsVersion& windows);

  // A value that cannot be read ends the load with its error; nothing is
  // then written at exit.
  void Load(TShutData& task);
  void Save(const TShutData& task);
  void SaveAtExit(const TShutData& task);

 private:
  struct Stored {
    std::optional<RegistryValue> everyDay, lastTime, action, usualTime, days, idleMinutes;
    bool operator==(const Stored&) const = default;
  };
  Stored ReadStored();

  Registry& registry_;
  const WindowsVersion& windows_;
  std::optional<Stored> seen_;  // as this copy last loaded or stored it
};
