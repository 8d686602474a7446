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
  const StoredValues known{seen_->everyDay.has_value(), seen_->lastTime.has_value(),
                           seen_->action.has_value(),   seen_->usualTime.has_value(),
                           seen_->days.has_value(),     seen_->idleMinutes.has_value()};
  if (!known.everyDay && !known.lastTime && !known.action) return;
  task.SaveValues(registry_, windows_, known);
}

TaskStore::Stored TaskStore::ReadStored() {
  const auto key = registry_.OpenForReading(TaskKeyPath);
  return Stored{key->ReadRaw(EveryDayValue), key->ReadRaw(LastTimeValue), key->ReadRaw(ActionValue),
                key->ReadRaw(UsualTimeValue), key->ReadRaw(DaysValue),     key->ReadRaw(IdleMinutesValue)};
}
