#include "Sundrevel_data.h"

#include <bit>
#include <cmath>

TShutData* ShutData = nullptr;

namespace {

// From Vista on the key is opened with WRITE_DAC | KEY_WOW64_32KEY |
// KEY_NOTIFY | KEY_ENUMERATE_SUB_KEYS | KEY_CREATE_SUB_KEY | KEY_SET_VALUE |
// KEY_QUERY_VALUE; before it with KEY_ALL_ACCESS.
constexpr std::uint32_t VistaWriteAccess = 0x4021F;

constexpr std::u16string_view EveryDayValue = u"EveryDay", LastTimeValue = u"LastTime", ActionValue = u"Action",
                              DetailsValue = u"Details";

std::uint32_t WriteAccess(const WindowsVersion& windows) {
  return windows.MajorVersion() >= 6 ? VistaWriteAccess : RegistryAccess::AllAccess;
}

TDateTime ReadDateTime(const RegistryKey& key, std::u16string_view name) {
  const TDateTime value = DateTimeFromBytes(key.ReadBinary8(name));
  // Only a damaged store holds one; counting from it would never end.
  if (!std::isfinite(value)) throw RegistryError(u"Invalid date and time for '%s'", name);
  return value;
}

std::uint32_t ReadNumber(const RegistryKey& key, std::u16string_view name) {
  const StoredValue& value = StoredValueNamed(name);
  return key.ReadDwordWithin(name, value.lowest, value.highest);
}

// What earlier builds stored beside the three values, always with EveryDay 0.
void ReadEarlierBuildsValues(const RegistryKey& key, TShutData& record) {
  Task& task = record.task;
  if (key.HasValue(u"UsualTime")) {
    record.UsualTime = ReadDateTime(key, u"UsualTime");
    if (task.days == 0) task.days = AllWeekDays;
  }
  if (key.HasValue(u"Days")) task.days = ReadNumber(key, u"Days");
  if (key.HasValue(u"IdleMinutes")) {
    task.trigger = TriggerKind::NobodyThere;
    task.minutes = static_cast<int>(ReadNumber(key, u"IdleMinutes"));
  }
}

// Reads the record into `task`; the three values as stored, when all three are.
std::optional<StoredStamp> Load(const RegistryKey& key, TShutData& task) {
  StoredStamp stamp;
  const bool whole = key.HasValue(EveryDayValue) && key.HasValue(LastTimeValue) && key.HasValue(ActionValue);
  task.task.trigger = TriggerKind::ClockTime;
  if (key.HasValue(EveryDayValue)) {
    stamp.everyDay = key.ReadDword(EveryDayValue);
    task.task.days = stamp.everyDay != 0 ? AllWeekDays : 0;
  }
  if (key.HasValue(LastTimeValue)) {
    task.LastTime = ReadDateTime(key, LastTimeValue);
    stamp.lastTime = std::bit_cast<std::uint64_t>(task.LastTime);
  }
  if (key.HasValue(ActionValue)) {
    stamp.action = key.ReadDword(ActionValue);
    task.task.action = static_cast<std::int32_t>(stamp.action);
  }
  const auto stored = whole ? std::optional(stamp) : std::nullopt;
  if (key.HasValue(DetailsValue)) {
    const auto raw = key.ReadRaw(DetailsValue);
    if (!raw || raw->type != RegistryType::Binary) throw RegistryError(u"Invalid data type for '%s'", DetailsValue);
    if (const auto details = DecodeDetails(raw->data)) {
      if (const auto described = TaskOfDetails(*details, stored)) {
        task.Take(*described);
        task.Enabed = task.EveryDay();
        return stored;
      }
    }
  } else if (stored && stored->everyDay == 0) {
    ReadEarlierBuildsValues(key, task);
  }
  task.Enabed = task.EveryDay() && whole;
  return stored;
}

// The record as it stands, when it is whole and can be read.
std::optional<StoredSide> StoredNow(Registry& registry) {
  try {
    TShutData task;
    const auto stamp = Load(*registry.OpenForReading(TaskKeyPath), task);
    if (stamp) return StoredSide{*stamp, task.Described()};
  } catch (const RegistryError&) {
  }
  return std::nullopt;
}

}  // namespace

void TShutData::LoadSetting(Registry& registry) {
  Load(*registry.OpenForReading(TaskKeyPath), *this);
}

// Details first, holding the task stored before too; then the three values,
// EveryDay 0 first, so that an older copy never reads a mix of the two tasks
// as one it repeats; last, Details without the task replaced, or none where
// the three values say it all. Once the store is whole, nothing an older
// copy writes over the three values can bring the replaced task back.
void TShutData::SaveSetting(Registry& registry, const WindowsVersion& windows) const {
  const std::optional<StoredSide> before = StoredNow(registry);
  const ScheduledTask scheduled = Described();
  const StoredStamp stamp = StampOf(scheduled);
  const bool saidByTheThree = !scheduled.usualTime && scheduled.task.trigger == TriggerKind::ClockTime &&
                              (scheduled.task.days == 0 || stamp.everyDay != 0) &&
                              stamp.action == static_cast<std::uint32_t>(scheduled.task.action);
  const auto key = registry.OpenForWriting(TaskKeyPath, WriteAccess(windows));
  if (before || !saidByTheThree) key->WriteBinary(DetailsValue, EncodeDetails({{stamp, scheduled}, before}));
  key->WriteDword(EveryDayValue, 0);
  key->WriteBinary(LastTimeValue, BytesFromDateTime(LastTime));
  key->WriteDword(ActionValue, stamp.action);
  if (stamp.everyDay != 0) key->WriteDword(EveryDayValue, stamp.everyDay);
  if (saidByTheThree) {
    key->DeleteValue(DetailsValue);
  } else if (before) {
    key->WriteBinary(DetailsValue, EncodeDetails({{stamp, scheduled}, std::nullopt}));
  }
  for (const StoredValue& value : StoredValues) {
    if (value.role == StoredRole::Earlier) key->DeleteValue(value.name);
  }
}

void TShutData::Take(const ScheduledTask& scheduled) {
  task = scheduled.task;
  LastTime = scheduled.lastTime;
  UsualTime = scheduled.usualTime;
}

void TShutData::Stop() {
  Enabed = false;
  task = {.trigger = TriggerKind::ClockTime, .action = task.action};
  UsualTime.reset();
}
