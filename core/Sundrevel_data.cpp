#include "Sundrevel_data.h"

#include <bit>
#include <cmath>

TShutData* ShutData = nullptr;

namespace {

// From Vista on the key is opened with WRITE_DAC | KEY_WOW64_32KEY |
// KEY_NOTIFY | KEY_ENUMERATE_SUB_KEYS | KEY_CREATE_SUB_KEY | KEY_SET_VALUE |
// KEY_QUERY_VALUE; before it with KEY_ALL_ACCESS.
constexpr std::uint32_t VistaWriteAccess = 0x4021F;

std::uint32_t WriteAccess(const WindowsVersion& windows) {
  return windows.MajorVersion() >= 6 ? VistaWriteAccess : RegistryAccess::AllAccess;
}

// The date-time travels as an IEEE 754 double in little-endian byte order.
TDateTime DateTimeFromBytes(const std::array<std::uint8_t, 8>& bytes) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
  return std::bit_cast<double>(bits);
}

std::array<std::uint8_t, 8> BytesFromDateTime(TDateTime value) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  std::array<std::uint8_t, 8> bytes{};
  for (auto& byte : bytes) {
    byte = static_cast<std::uint8_t>(bits);
    bits >>= 8;
  }
  return bytes;
}

TDateTime ReadDateTime(const RegistryKey& key, std::u16string_view name) {
  const TDateTime value = DateTimeFromBytes(key.ReadBinary8(name));
  // Only a damaged store holds one; counting from it would never end.
  if (!std::isfinite(value)) throw RegistryError(u"Invalid date and time for '%s'", name);
  return value;
}

}  // namespace

void TShutData::LoadSetting(Registry& registry) {
  const auto key = registry.OpenForReading(TaskKeyPath);
  if (key->HasValue(EveryDayValue)) EveryDay = key->ReadDword(EveryDayValue) != 0;
  if (key->HasValue(LastTimeValue)) LastTime = ReadDateTime(*key, LastTimeValue);
  if (key->HasValue(ActionValue)) Action = static_cast<std::int32_t>(key->ReadDword(ActionValue));
  if (key->HasValue(UsualTimeValue)) {
    UsualTime = ReadDateTime(*key, UsualTimeValue);
    EveryDay = true;  // stored as 0 for the copies that know nothing of it
  }
  if (key->HasValue(DaysValue)) {
    Days = key->ReadDwordWithin(DaysValue, 1, AllWeekDays);
    EveryDay = true;
  }
  if (key->HasValue(IdleMinutesValue)) {
    IdleMinutes = static_cast<int>(key->ReadDwordWithin(IdleMinutesValue, FewestMinutes, MostMinutes));
  }
  if (EveryDay && key->HasValue(LastTimeValue) && key->HasValue(ActionValue)) Enabed = true;
}

void TShutData::SaveSetting(Registry& registry, const WindowsVersion& windows) const {
  SaveValues(registry, windows, StoredValues{});
}

void TShutData::SaveValues(Registry& registry, const WindowsVersion& windows, StoredValues which) const {
  const auto key = registry.OpenForWriting(TaskKeyPath, WriteAccess(windows));
  // A copy that reads only the first three values repeats an every-day
  // task at its usual time, and nothing else.
  const bool plainEveryDay = EveryDay && Days == AllWeekDays && !UsualTime && IdleMinutes == 0;
  if (which.everyDay) key->WriteDword(EveryDayValue, plainEveryDay ? 1 : 0);
  if (which.lastTime) key->WriteBinary(LastTimeValue, BytesFromDateTime(LastTime));
  if (which.action) key->WriteDword(ActionValue, static_cast<std::uint32_t>(Action));
  if (which.usualTime) {
    if (UsualTime) {
      key->WriteBinary(UsualTimeValue, BytesFromDateTime(*UsualTime));
    } else {
      key->DeleteValue(UsualTimeValue);
    }
  }
  if (which.days) {
    if (EveryDay && Days != AllWeekDays) {
      key->WriteDword(DaysValue, Days);
    } else {
      key->DeleteValue(DaysValue);
    }
  }
  if (which.idleMinutes) {
    if (IdleMinutes > 0) {
      key->WriteDword(IdleMinutesValue, static_cast<std::uint32_t>(IdleMinutes));
    } else {
      key->DeleteValue(IdleMinutesValue);
    }
  }
}
