#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DateTime.h"
#include "Registry.h"
#include "TaskActions.h"

// Tasks an administrator sets for everyone at a computer, through Group
// Policy or the device management that writes the same keys: under
// HKEY_LOCAL_MACHINE, which wins, or HKEY_CURRENT_USER.
constexpr std::u16string_view PolicyKeyPath = u"Software\\Policies\\MORVANTEKA\\SUNDREVEL";

// The values read there, and what each may hold: the one description that
// the program and the administrative templates (resources/policy/) share.
enum class PolicyValueKind {
  Number,     // REG_DWORD from `lowest` to `highest`
  ClockTime,  // REG_SZ "HH:MM", 24-hour
};
struct PolicyValue {
  std::u16string_view name;
  PolicyValueKind kind;
  std::uint32_t lowest, highest;  // a number's range
  bool required;                  // without it, what is there is no policy
  std::uint32_t absent;           // what an absent number means
};
inline constexpr PolicyValue PolicyValues[] = {
    {u"Action", PolicyValueKind::Number, 0, ActionCount - 1, true, 0},  // the task's Action code
    {u"At", PolicyValueKind::ClockTime, 0, 0, true, 0},      // its clock time
    {u"Days", PolicyValueKind::Number, 1, 127, false, 127},  // as the task's Days: every day when absent
    {u"Locked", PolicyValueKind::Number, 0, 1, false, 0},    // 1: the user cannot stop, postpone or change it
    {u"WarnMinutes", PolicyValueKind::Number, 1, 30, false, 5},  // the warning window this many minutes before
};

// Every action the program has can be the administrator's.
static_assert(PolicyValues[0].name == u"Action" && PolicyValues[0].highest + 1 == ActionCount);

// Values of the policy key itself, beside its first task's.
inline constexpr PolicyValue PolicySettings[] = {
    {u"AllowUserTasks", PolicyValueKind::Number, 0, 1, false, 0},  // 1: the user's own tasks run beside these
};

// The administrator's tasks, each with the values of PolicyValues: the first
// in the policy key itself, each other in a subkey of it by this name.
inline constexpr std::u16string_view PolicyTaskKeys[] = {u"", u"Task2", u"Task3", u"Task4"};
// The path of one of them.
std::u16string PolicyTaskPath(std::u16string_view taskKey);

// A clock time of the day, "HH:MM" (24-hour; the hour may have one digit).
struct ClockTime {
  int hour = 0, minute = 0;
  bool operator==(const ClockTime&) const = default;
};
std::optional<ClockTime> ParseClockTime(std::u16string_view text);
// That clock time on the day of `day`.
TDateTime OnDayOf(TDateTime day, ClockTime time);

// A number of at most four digits from `lowest` to `highest`; none when the
// text is empty, holds anything else or is out of range.
std::optional<int> WholeNumber(std::u16string_view text, int lowest, int highest);

struct TaskPolicy {
  std::int32_t action = 0;
  ClockTime at;
  WeekDays days = AllWeekDays;
  bool locked = false;
  int warnMinutes = 5;
  bool operator==(const TaskPolicy&) const = default;
};

// What the policy keys hold: no policy, a policy, or one with a value that
// is missing or cannot be taken (`error` names it), which counts as none.
struct PolicyReading {
  std::optional<TaskPolicy> policy;
  std::u16string error;
};
// The first task, in the policy key itself.
PolicyReading ReadTaskPolicy(Registry& machine, Registry& user);

// One of the administrator's tasks, by its key (one of PolicyTaskKeys).
struct PolicyTask {
  std::u16string_view key;
  TaskPolicy policy;
  bool operator==(const PolicyTask&) const = default;
};
// All that the policy keys hold. Each task is read as the first is, its
// hive chosen for it alone; one with a bad value counts as none, the others
// hold, and `errors` says why, naming its subkey ("Task3: Invalid value for
// 'Days'"; the first task's as ReadTaskPolicy says it). AllowUserTasks is
// the machine's when the machine's key has it, else the user's; a bad one
// counts as 0.
struct TaskPolicies {
  std::vector<PolicyTask> tasks;  // in the order of PolicyTaskKeys
  bool allowUserTasks = false;
  std::vector<std::u16string> errors;
};
TaskPolicies ReadTaskPolicies(Registry& machine, Registry& user);
