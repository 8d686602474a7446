/*
 * Keeps named tasks as fixed-size binary values in a registry key of their own. EncodeNamedTask
 * and ReadTask are two halves of one layout and must list the fields in the same order. Saving
 * decodes its own bytes before touching the registry, so the checks on reading also guard writing.
 * DecodeNamedTask has three results that callers tell apart: a task, none for a later version, and
 * a thrown NamedTaskError. Reading turns that error into an entry of the list, and the deleting
 * and replacing functions use the none result to spare a value.
 */
#include "NamedTasks.h"

#include <bit>
#include <cmath>
#include <limits>

#include "AsciiCase.h"
#include "StoredRecord.h"
#include "Sundrevel_data.h"
#include "TaskActions.h"
#include "TriggerKinds.h"

namespace {

// Seven numbers of 4 bytes and two moments of 8: 44 bytes.
constexpr std::size_t ValueSize = 7 * 4 + 2 * 8;
constexpr std::uint32_t OnBit = 1, ArmedBit = 2;

// The triggers a record keeps, by their stored number.
constexpr TriggerKind StoredTriggers[] = {TriggerKind::ClockTime, TriggerKind::NobodyThere,
                                          TriggerKind::QuietComputer};

constexpr std::u16string_view InvalidValue = u"Invalid value for '%s'";
constexpr std::u16string_view InvalidMoment = u"Invalid date and time for '%s'";

// The stored number is the position in StoredTriggers, so reordering that array would change the
// meaning of values already kept; a new trigger goes at its end.
std::uint32_t StoredTrigger(TriggerKind kind) {
  for (std::uint32_t i = 0; i < std::size(StoredTriggers); ++i) {
    if (StoredTriggers[i] == kind) return i;
  }
  return 0;  // the record form has no other
}

void PutNumber(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Lowest byte first, whatever the machine's own order: 300 becomes 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutMoment(std::vector<std::uint8_t>& out, TDateTime value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// Reads one task's value in order, each field checked as it is read.
class FieldReader {
 public:
  FieldReader(std::u16string_view name, const std::vector<std::uint8_t>& bytes) : name_(name), bytes_(bytes) {}

  std::uint32_t Number() { return static_cast<std::uint32_t>(Take(4)); }
  std::uint32_t NumberWithin(std::u16string_view field, std::uint32_t lowest, std::uint32_t highest) {
    const std::uint32_t value = Number();
    if (value < lowest || value > highest) Fail(InvalidValue, field);
    return value;
  }
  // NaN only where `none` allows it: the moment is then absent.
  std::optional<TDateTime> Moment(std::u16string_view field, bool none) {
    const TDateTime value = std::bit_cast<double>(Take(8));
    if (none && std::isnan(value)) return std::nullopt;
    // Where `none` is false a NaN ends up here too and is refused along with the infinities.
    if (!std::isfinite(value)) Fail(InvalidMoment, field);
    return value;
  }
  [[noreturn]] void Fail(std::u16string_view what, std::u16string_view field = {}) const {
    throw NamedTaskError(name_, what, field);
  }

 private:
  std::uint64_t Take(int count) {
    std::uint64_t value = 0;
    // There is no bounds check here: DecodeNamedTask makes sure of 4 bytes before the version is
    // read and of the full size before the rest.
    for (int i = 0; i < count; ++i) value |= std::uint64_t{bytes_[next_++]} << (8 * i);
    return value;
  }

  std::u16string_view name_;
  // A reference, so the bytes must outlive the reader.
  const std::vector<std::uint8_t>& bytes_;
  std::size_t next_ = 0;
};

void ReadTask(FieldReader& in, NamedTask& named) {
  const std::uint32_t state = in.NumberWithin(u"State", 0, OnBit | ArmedBit);
  // The range lets 0 to 3 through, but 2 would be a task armed while off.
  if (state == ArmedBit) in.Fail(InvalidValue, u"State");
  named.on = (state & OnBit) != 0;
  named.armed = (state & ArmedBit) != 0;
  named.order = in.Number();
  Task& task = named.scheduled.task;
  task.trigger = StoredTriggers[in.NumberWithin(u"Trigger", 0, std::size(StoredTriggers) - 1)];
  const bool spell = TriggerKindOf(task.trigger).spell;
  // A trigger without a spell must have exactly 0 stored, so a stray number there is an error
  // rather than being ignored.
  const std::uint32_t minutes = spell ? in.NumberWithin(u"Minutes", FewestMinutes, MostMinutes)
                                      : in.NumberWithin(u"Minutes", 0, 0);
  if (spell) task.minutes = static_cast<int>(minutes);
  task.days = in.NumberWithin(u"Days", 0, AllWeekDays);
  task.action = static_cast<std::int32_t>(in.NumberWithin(u"Action", 0, ActionCount - 1));
  named.scheduled.lastTime = *in.Moment(u"LastTime", false);
  named.scheduled.usualTime = in.Moment(u"UsualTime", true);
  // A usual moment belongs to a task that repeats on days; with no days set it is a contradiction.
  if (named.scheduled.usualTime && task.days == 0) in.Fail(InvalidValue, u"UsualTime");
}

std::unique_ptr<RegistryKey> OpenForWriting(Registry& registry) {
  return registry.OpenForWriting(NamedTasksPath, RegistryAccess::ReadWrite);
}

// A value of a later build's, which this one leaves as it is.
bool IsLaterBuilds(const RegistryKey& key, std::u16string_view name) {
  const auto value = key.ReadRaw(name);
  if (!value) return false;
  try {
    // No task without an error means a later version.
    return !DecodeNamedTask(name, *value);
  } catch (const NamedTaskError&) {
    // An unreadable value does not count as a later build's, so it may be replaced or deleted.
    return false;
  }
}


}  // namespace

NamedTaskError::NamedTaskError(std::u16string_view name, std::u16string_view what, std::u16string_view field)
    : RegistryError(u"Task '%s': " + [&] {
        // The field is filled in here first, which leaves the leading %s for the task's name.
        std::u16string text(what);
        if (const auto at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, field);
        return text;
      }(), name),
      name_(name) {}

std::vector<std::uint8_t> EncodeNamedTask(const NamedTask& task) {
  const ScheduledTask kept = RecordForm(task.scheduled);
  // The trigger is taken from the task as given, not from `kept`: the record form may already have
  // turned a trigger of this run into a clock time, which would look fit to arm.
  const bool armed = task.on && task.armed && TriggerKindOf(task.scheduled.task.trigger).repeats;
  std::vector<std::uint8_t> out;
  out.reserve(ValueSize);
  PutNumber(out, NamedTaskVersion);
  PutNumber(out, (task.on ? OnBit : 0) | (armed ? ArmedBit : 0));
  PutNumber(out, task.order);
  PutNumber(out, StoredTrigger(kept.task.trigger));
  PutNumber(out, TriggerKindOf(kept.task.trigger).spell ? static_cast<std::uint32_t>(kept.task.minutes) : 0);
  PutNumber(out, kept.task.days);
  PutNumber(out, static_cast<std::uint32_t>(kept.task.action));
  PutMoment(out, kept.lastTime);
  // NaN stands for no usual moment; Moment turns it back into an empty optional.
  PutMoment(out, kept.usualTime.value_or(std::numeric_limits<double>::quiet_NaN()));
  return out;
}

std::optional<NamedTask> DecodeNamedTask(std::u16string_view name, const RegistryValue& value) {
  FieldReader in(name, value.data);
  if (value.type != RegistryType::Binary) in.Fail(u"Invalid data type");
  // Just enough for the version, which has to be known before the full size can be judged: a later
  // version may have another length, and must come back as none rather than as an error.
  if (value.data.size() < 4) in.Fail(u"Invalid data size");
  const std::uint32_t version = in.NumberWithin(u"Version", 1, AnyNumber);
  if (version > NamedTaskVersion) return std::nullopt;
  if (value.data.size() != ValueSize) in.Fail(u"Invalid data size");
  NamedTask named;
  named.name = std::u16string(name);
  ReadTask(in, named);
  return named;
}

NamedTasksRead ReadNamedTasks(Registry& registry) {
  NamedTasksRead read;
  const auto key = registry.OpenForReading(NamedTasksPath);
  for (const std::u16string& name : key->ValueNames()) {
    try {
      if (!IsTaskName(name)) throw NamedTaskError(name, u"Not a task's name");
      // Gone since it was listed: another copy removed it.
      const auto value = key->ReadRaw(name);
      if (!value) continue;
      // A later version's value gives no task and no error, so it is passed over silently.
      if (auto task = DecodeNamedTask(name, *value)) read.tasks.push_back(std::move(*task));
    } catch (const NamedTaskError& error) {
      read.errors.push_back(error);
    }
  }
  return read;
}

void SaveNamedTask(Registry& registry, const NamedTask& task) {
  if (!IsTaskName(task.name)) throw NamedTaskError(task.name, u"Not a task's name");
  const auto bytes = EncodeNamedTask(task);
  DecodeNamedTask(task.name, {RegistryType::Binary, bytes});  // throws what would not read back
  const auto key = OpenForWriting(registry);
  // Replacing a stored task adds none, so the limit is checked just for a new name.
  if (key->HasValue(task.name)) {
    if (IsLaterBuilds(*key, task.name)) throw NamedTaskError(task.name, u"Stored by a later version");
  } else {
    std::size_t stored = 0;
    // Values whose names are not task names take no place in the limit, but unreadable and later
    // builds' values under valid names do.
    for (const auto& name : key->ValueNames()) stored += IsTaskName(name) ? 1 : 0;
    static_assert(MostTasks == 16, "the text below says how many");
    if (stored >= MostTasks) throw NamedTaskError(task.name, u"No more than 16 tasks can be kept");
  }
  key->WriteBinary(task.name, bytes);
}

// Neither creates the key where there is none.
void DeleteNamedTask(Registry& registry, std::u16string_view name) {
  // Looking through a reading key first means the writing one is opened only when there is
  // something to delete.
  if (!registry.OpenForReading(NamedTasksPath)->HasValue(name)) return;
  const auto key = OpenForWriting(registry);
  if (!IsLaterBuilds(*key, name)) key->DeleteValue(name);
}

void DeleteAllNamedTasks(Registry& registry) {
  if (registry.OpenForReading(NamedTasksPath)->ValueNames().empty()) return;
  const auto key = OpenForWriting(registry);
  for (const auto& name : key->ValueNames()) {
    // The name is not checked, so values that ReadNamedTasks reports as errors are cleared as
    // well.
    if (!IsLaterBuilds(*key, name)) key->DeleteValue(name);
  }
}
