/*
 * Loads and stores the task record, keeping a snapshot of its raw registry values that the save at
 * exit compares with what is stored then.
 */
#include "TaskStore.h"

TaskStore::TaskStore(Registry& registry, const WindowsVersion& windows)
    : registry_(registry), windows_(windows) {}

void TaskStore::Load(TShutData& task) {
  seen_.reset();
  task.LoadSetting(registry_);
  seen_ = ReadStored();
}

void TaskStore::Save(const TShutData& task) {
  seen_.reset();
  task.SaveSetting(registry_, windows_);
  seen_ = ReadStored();
}

void TaskStore::SaveAtExit(const TShutData& task) {
  if (!seen_ || ReadStored() != *seen_) return;
  // Position i matches StoredValues[i] only while the Setting entries, which ReadStored leaves
  // out, come last there.
  for (std::size_t i = 0; i < seen_->size(); ++i) {
    if (StoredValues[i].role == StoredRole::Task && !(*seen_)[i]) return;
  }
  Save(task);
}

TaskStore::Snapshot TaskStore::ReadStored() {
  const auto key = registry_.OpenForReading(TaskKeyPath);
  Snapshot snapshot;
  for (const StoredValue& value : StoredValues) {
    if (value.role != StoredRole::Setting) snapshot.push_back(key->ReadRaw(value.name));
  }
  return snapshot;
}
