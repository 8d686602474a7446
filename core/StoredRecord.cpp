/*
 * Converts a scheduled task to its stamp and Details bytes and back, and decides which task a
 * stored record means. For writing, StampOf gives the three plain values and EncodeDetails packs
 * them with the task in record form. For reading, DecodeDetails checks and unpacks the bytes, then
 * TaskOfDetails compares the stamps inside with the values now stored. Fields carry no marks of
 * their own, so WriteSide, ReadSide and the size constants must agree on order and width for each
 * version.
 */
#include "StoredRecord.h"

#include <bit>
#include <cmath>
#include <limits>

#include "Error.h"
#include "TaskActions.h"
#include "TriggerKinds.h"

namespace {

// 44 bytes in version 1 and 48 in version 2. With the leading version number, Details are 48 or 92
// bytes long in the first and 52 or 100 in the second.
constexpr std::size_t FirstSideSize = 4 + 8 + 4 + 4 + 8 + 4 + 8 + 4, SideSize = FirstSideSize + 4;

class ByteWriter {
 public:
  void Number(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Bits(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Moment(TDateTime value) { Bits(std::bit_cast<std::uint64_t>(value)); }
  // Gives the buffer away, so it can be called only on a writer that is being finished with.
  std::vector<std::uint8_t> Bytes() && { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads what ByteWriter wrote; the caller has checked the size.
class ByteReader {
 public:
  explicit ByteReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::uint32_t Number() { return static_cast<std::uint32_t>(Take(4)); }
  std::uint64_t Bits() { return Take(8); }
  TDateTime Moment() { return std::bit_cast<double>(Bits()); }

 private:
  std::uint64_t Take(int count) {
    std::uint64_t value = 0;
    // The byte is widened to 64 bits before the shift, which reaches 56 for the last byte of a
    // double.
    for (int i = 0; i < count; ++i) value |= std::uint64_t{bytes_[next_++]} << (8 * i);
    return value;
  }
  // A reference, so the vector must outlive the reader.
  const std::vector<std::uint8_t>& bytes_;
  std::size_t next_ = 0;
};

[[noreturn]] void Invalid() {
  throw RegistryError(u"Invalid value for '%s'", u"Details");
}

// What version 1 holds as it was meant.
bool FirstVersionHolds(const Task& task) {
  return (task.action < actHibernate || task.action >= static_cast<std::int32_t>(ActionCount)) &&
         task.trigger != TriggerKind::QuietComputer;
}

// The quiet spell a record's task waits for, in minutes; 0 for a moment.
std::uint32_t SpellMinutes(const Task& task) {
  return TriggerKindOf(task.trigger).spell ? static_cast<std::uint32_t>(task.minutes) : 0;
}

void WriteSide(ByteWriter& out, const StoredSide& side, std::uint32_t version) {
  out.Number(side.stamp.everyDay);
  out.Bits(side.stamp.lastTime);
  out.Number(side.stamp.action);
  const ScheduledTask& scheduled = side.scheduled;
  out.Number(scheduled.task.days);
  out.Moment(scheduled.lastTime);
  out.Number(static_cast<std::uint32_t>(scheduled.task.action));
  // The field is written even when there is no usual time, to keep the side's size fixed; NaN
  // stands for none.
  out.Moment(scheduled.usualTime.value_or(std::numeric_limits<double>::quiet_NaN()));
  out.Number(SpellMinutes(scheduled.task));
  if (version > FirstDetailsVersion) out.Number(scheduled.task.trigger == TriggerKind::QuietComputer ? 1 : 0);
}

StoredSide ReadSide(ByteReader& in, std::uint32_t version) {
  StoredSide side;
  side.stamp.everyDay = in.Number();
  side.stamp.lastTime = in.Bits();
  side.stamp.action = in.Number();
  ScheduledTask& scheduled = side.scheduled;
  Task& task = scheduled.task;
  task.trigger = TriggerKind::ClockTime;
  task.days = in.Number();
  scheduled.lastTime = in.Moment();
  task.action = static_cast<std::int32_t>(in.Number());
  const TDateTime usual = in.Moment();
  const std::uint32_t idle = in.Number();
  const std::uint32_t spellOf = version > FirstDetailsVersion ? in.Number() : 0;
  const StoredValue& idleRange = StoredValueNamed(u"IdleMinutes");
  // NaN passes for the usual time, where it means none, but not for the due moment. A spell of 0
  // is allowed as no spell; 4 or 361 minutes are not.
  if (task.days > AllWeekDays || !std::isfinite(scheduled.lastTime) || std::isinf(usual) ||
      (idle != 0 && (idle < idleRange.lowest || idle > idleRange.highest)) || spellOf > 1) {
    Invalid();
  }
  if (!std::isnan(usual)) scheduled.usualTime = usual;
  // Version 1 has no "spell of" field, so spellOf is 0 there and its spells are read as
  // NobodyThere.
  if (idle != 0) {
    task.trigger = spellOf == 1 ? TriggerKind::QuietComputer : TriggerKind::NobodyThere;
    task.minutes = static_cast<int>(idle);
  }
  return side;
}

// A store writes EveryDay 0 first, then LastTime and Action, then EveryDay
// again when the task repeats every day. Cut short, it leaves EveryDay 0
// with the old task's Action: the old task still, whichever LastTime.
bool PartWayFrom(const StoredStamp& stored, const StoredStamp& from, const StoredStamp& to) {
  // Going from (1, A, 0) to (0, B, 2), a cut store can leave (0, A, 0) or (0, B, 0); both still
  // mean the old task. (0, B, 2) is the new stamp itself.
  return stored.everyDay == 0 && stored.action == from.action &&
         (stored.lastTime == from.lastTime || stored.lastTime == to.lastTime);
}

// Or cut short just before its last EveryDay: the new task's own LastTime
// and Action, which read as the new task. So does an older copy's task of
// today at the same moment written while the store was unfinished: never
// the task the store replaces.
bool AllButEveryDay(const StoredStamp& stored, const StoredStamp& to) {
  // When the new stamp's EveryDay is 0 this is plain equality, so it adds a case only for a task
  // that repeats every day.
  return stored.everyDay == 0 && stored.lastTime == to.lastTime && stored.action == to.action;
}

}  // namespace

// The match is exact, case included. The reference is to the constant table and stays valid.
const StoredValue& StoredValueNamed(std::u16string_view name) {
  for (const StoredValue& value : StoredValues) {
    if (value.name == name) return value;
  }
  throw AppError(u"Not a stored value: " + std::u16string(name));
}

std::optional<int> ReadWarnMinutes(const RegistryKey& key) {
  const StoredValue& value = StoredValueNamed(u"WarnMinutes");
  // Asked first because ReadDwordWithin throws for a missing value, and here a missing one is
  // normal.
  if (!key.HasValue(value.name)) return std::nullopt;
  return static_cast<int>(key.ReadDwordWithin(value.name, value.lowest, value.highest));
}

ScheduledTask RecordForm(const ScheduledTask& scheduled) {
  const Task& task = scheduled.task;
  const TriggerKindRow& kind = TriggerKindOf(task.trigger);
  Task kept{.trigger = kind.spell ? task.trigger : TriggerKind::ClockTime, .action = task.action};
  if (kind.spell) kept.minutes = task.minutes;
  if (kind.repeats) kept.days = task.days;
  // The usual time depends on the days kept, not on those passed in: a kind that does not repeat
  // loses both, even if the task still carried days.
  return {kept, scheduled.lastTime, kept.days != 0 ? scheduled.usualTime : std::nullopt};
}

StoredStamp StampOf(const ScheduledTask& scheduled) {
  const Task& task = scheduled.task;
  const bool everyDayToOlderCopies = task.days == AllWeekDays && !scheduled.usualTime && SpellMinutes(task) == 0;
  // The moment is kept as bits, so stamps compare exactly as stored. The action may differ from
  // the task's own; the real one then survives only in Details.
  return {everyDayToOlderCopies ? 1u : 0u, std::bit_cast<std::uint64_t>(scheduled.lastTime),
          static_cast<std::uint32_t>(ActionForOlderCopies(task.action))};
}

std::vector<std::uint8_t> EncodeDetails(const StoredDetails& details) {
  // One version number covers both sides, so a replaced task that needs version 2 puts the new one
  // in it too.
  const bool first = FirstVersionHolds(details.written.scheduled.task) &&
                     (!details.replaced || FirstVersionHolds(details.replaced->scheduled.task));
  const std::uint32_t version = first ? FirstDetailsVersion : DetailsVersion;
  ByteWriter out;
  out.Number(version);
  WriteSide(out, details.written, version);
  if (details.replaced) WriteSide(out, *details.replaced, version);
  return std::move(out).Bytes();
}

std::optional<StoredDetails> DecodeDetails(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 4) Invalid();
  ByteReader in(bytes);
  const std::uint32_t version = in.Number();
  // Judged before the length, since another version may have another layout: version 3 gives none
  // at any length from 4 bytes up, while version 1 with 52 bytes is an error.
  if (version != FirstDetailsVersion && version != DetailsVersion) return std::nullopt;
  const std::size_t side = version == FirstDetailsVersion ? FirstSideSize : SideSize;
  if (bytes.size() != 4 + side && bytes.size() != 4 + 2 * side) Invalid();
  StoredDetails details;
  details.written = ReadSide(in, version);
  // The length alone tells whether a replaced task follows.
  if (bytes.size() == 4 + 2 * side) details.replaced = ReadSide(in, version);
  return details;
}

std::optional<ScheduledTask> TaskOfDetails(const StoredDetails& details, const std::optional<StoredStamp>& stored) {
  if (!stored) return std::nullopt;
  if (*stored == details.written.stamp) return details.written.scheduled;
  const auto& replaced = details.replaced;
  // Must come before the part-way test. From (1, A, 0) to (1, B, 0), a stored (0, B, 0) fits both,
  // and it is the new task that counts.
  if (replaced && AllButEveryDay(*stored, details.written.stamp)) return details.written.scheduled;
  if (replaced && (*stored == replaced->stamp || PartWayFrom(*stored, replaced->stamp, details.written.stamp))) {
    return replaced->scheduled;
  }
  return std::nullopt;
}

TDateTime DateTimeFromBytes(const std::array<std::uint8_t, 8>& bytes) {
  std::uint64_t bits = 0;
  // Starts from the last byte, which ends up highest: 00 00 00 00 00 00 F0 3F becomes
  // 0x3FF0000000000000, which is 1.0.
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
