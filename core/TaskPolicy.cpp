/*
 * Reads the administrator's tasks and the AllowUserTasks setting from the machine's and the user's
 * policy keys. ReadTaskPolicies goes through PolicyTaskKeys, and ReadTask picks one hive for each
 * task and takes its values from there. Ranges and defaults come from the tables in the header by
 * way of Described. A RegistryError from a bad value ends the reading of that task or setting
 * alone and becomes a text.
 */
#include "TaskPolicy.h"

#include <cmath>

#include "Error.h"

namespace {

const PolicyValue& Described(std::u16string_view name) {
  for (const PolicyValue& value : PolicyValues) {
    if (value.name == name) return value;
  }
  for (const PolicyValue& value : PolicySettings) {
    if (value.name == name) return value;
  }
  // A name missing from both tables is a mistake in the program, so it is no RegistryError and
  // passes the handlers below.
  throw AppError(u"Not a policy value: " + std::u16string(name));
}

// A number within its range, or the table's meaning of its absence.
std::uint32_t ReadNumber(const RegistryKey& key, std::u16string_view name) {
  const PolicyValue& described = Described(name);
  if (key.HasValue(name)) return key.ReadDwordWithin(name, described.lowest, described.highest);
  if (described.required) throw RegistryError(u"Missing value '%s'", name);
  return described.absent;
}

ClockTime ReadClockTime(const RegistryKey& key, std::u16string_view name) {
  if (!key.HasValue(name)) throw RegistryError(u"Missing value '%s'", name);
  const auto time = ParseClockTime(key.ReadText(name));
  if (!time) throw RegistryError(u"Invalid value for '%s'", name);
  return *time;
}

// Looks only for a task's own values, whether good or bad: AllowUserTasks alone in the policy key
// makes no task.
bool HoldsPolicy(const RegistryKey& key) {
  for (const PolicyValue& value : PolicyValues) {
    if (key.HasValue(value.name)) return true;
  }
  return false;
}

// A task's values where the machine's key holds any of them, else the
// user's.
PolicyReading ReadTask(Registry& machine, Registry& user, std::u16string_view path) {
  auto key = machine.OpenForReading(path);
  // The hives are never mixed: if the machine's key holds only Days, the result is an error for
  // the missing Action, even where the user's key holds a full task.
  if (!HoldsPolicy(*key)) key = user.OpenForReading(path);
  if (!HoldsPolicy(*key)) return {};
  try {
    TaskPolicy policy;
    policy.action = static_cast<std::int32_t>(ReadNumber(*key, u"Action"));
    policy.at = ReadClockTime(*key, u"At");
    policy.days = ReadNumber(*key, u"Days");
    policy.locked = ReadNumber(*key, u"Locked") != 0;
    policy.warnMinutes = static_cast<int>(ReadNumber(*key, u"WarnMinutes"));
    return {policy, u""};
  } catch (const RegistryError& error) {
    return {std::nullopt, error.Text()};
  }
}

// A value of the policy key itself: the machine's where it has one.
std::uint32_t ReadSetting(Registry& machine, Registry& user, std::u16string_view name) {
  auto key = machine.OpenForReading(PolicyKeyPath);
  if (!key->HasValue(name)) key = user.OpenForReading(PolicyKeyPath);
  return ReadNumber(*key, name);
}

}  // namespace

std::u16string PolicyTaskPath(std::u16string_view taskKey) {
  std::u16string path(PolicyKeyPath);
  if (!taskKey.empty()) path.append(u"\\").append(taskKey);
  return path;
}

std::optional<int> WholeNumber(std::u16string_view text, int lowest, int highest) {
  // Four digits reach at most 9999, so the sum below cannot overflow.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

TDateTime OnDayOf(TDateTime day, ClockTime time) {
  // The floor drops the day's own time; 22:30 then adds 1350 / 1440 = 0.9375 of a day.
  return std::floor(day) + (time.hour * 60 + time.minute) / (24.0 * 60);
}

std::optional<ClockTime> ParseClockTime(std::u16string_view text) {
  const auto colon = text.find(u':');
  // Exactly two characters must follow the colon: "7:05" passes (colon at 1, size 4), "7:5" and
  // "22:00:00" do not. An empty hour, as in ":30", is refused by WholeNumber.
  if (colon == std::u16string_view::npos || colon > 2 || text.size() != colon + 3) return std::nullopt;
  const auto hour = WholeNumber(text.substr(0, colon), 0, 23), minute = WholeNumber(text.substr(colon + 1), 0, 59);
  if (!hour || !minute) return std::nullopt;
  return ClockTime{*hour, *minute};
}


PolicyReading ReadTaskPolicy(Registry& machine, Registry& user) {
  return ReadTask(machine, user, PolicyKeyPath);
}

TaskPolicies ReadTaskPolicies(Registry& machine, Registry& user) {
  TaskPolicies policies;
  for (const std::u16string_view taskKey : PolicyTaskKeys) {
    const PolicyReading reading = ReadTask(machine, user, PolicyTaskPath(taskKey));
    // The key is kept as a view, which lasts because PolicyTaskKeys holds string literals.
    if (reading.policy) policies.tasks.push_back({taskKey, *reading.policy});
    if (reading.error.empty()) continue;
    policies.errors.push_back(taskKey.empty() ? reading.error : std::u16string(taskKey) + u": " + reading.error);
  }
  try {
    // When this throws, allowUserTasks keeps its default of false, and the tasks read above still
    // hold.
    policies.allowUserTasks = ReadSetting(machine, user, u"AllowUserTasks") == 1;
  } catch (const RegistryError& error) {
    policies.errors.push_back(error.Text());
  }
  return policies;
}
