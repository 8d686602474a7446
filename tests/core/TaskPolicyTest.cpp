/*
 * Puts policy values into two in-memory registries, one standing for the machine and one for the
 * user, reads them back, and compares the tasks and error texts with tables of cases.
 * ReadTaskPolicy reads the first task alone, while ReadTaskPolicies adds Task2 to Task4 and the
 * AllowUserTasks setting. For each task the machine's values win as a whole: a faulty machine task
 * gives an error and is never completed from the user's. Each case builds fresh registries, so
 * nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "TaskPolicy.h"
#include "Utf.h"
#include "fakes/Bytes.h"
#include "fakes/MemoryRegistry.h"

namespace {

// The type is held beside the raw bytes, so a case can store a value under a type the reader
// refuses, such as At as a number.
struct Put {
  const char16_t* name;
  std::uint32_t type;
  Bytes data;
};
Put Number(const char16_t* name, std::uint32_t value) { return {name, RegistryType::Dword, DwordBytes(value)}; }
Put Text(const char16_t* name, const char16_t* value) { return {name, RegistryType::String, TextBytes(value)}; }

// Subscripting creates the key on first use and replaces a value of the same name. An empty list
// creates no key at all, which is how a case says that a registry holds nothing.
void Store(MemoryRegistry& registry, const std::vector<Put>& values, std::u16string_view taskKey = u"") {
  for (const auto& value : values) {
    registry.keys[PolicyTaskPath(taskKey)][value.name] = RegistryValue{value.type, value.data};
  }
}

// Values under some of the task keys (u"" the policy key itself).
using TaskKeys = std::vector<std::pair<std::u16string_view, std::vector<Put>>>;
// The list may name one key twice, and the values then add up under it. The AllowUserTasks cases
// use this to put that value beside a task's own.
void Store(MemoryRegistry& registry, const TaskKeys& keys) {
  for (const auto& [taskKey, values] : keys) Store(registry, values, taskKey);
}

// The brackets keep the texts apart, so two errors cannot pass for one long one, and an empty list
// gives an empty string. UTF-8 makes a failed comparison readable.
std::string Shown(const std::vector<std::u16string>& texts) {
  std::string shown;
  for (const auto& text : texts) shown += "[" + ToUtf8(text) + "]";
  return shown;
}

// A case without an error expects either a policy or none at all; a case with an error expects no
// policy. Only one error is reported for a task, even where several values are missing.
TEST(TaskPolicy, IsReadFromTheMachineFirstWithItsValuesInRange) {
  struct Case {
    const char* what;
    std::vector<Put> machine, user;
    std::optional<TaskPolicy> policy;
    std::u16string_view error;
  };
  // Days is a set of bits with Friday at 16, so 31, or 1 + 2 + 4 + 8 + 16, is Monday to Friday.
  const std::vector<Put> workdaysLocked{Number(u"Action", 0), Text(u"At", u"22:30"), Number(u"Days", 31),
                                        Number(u"Locked", 1)};
  // Only Action and At are required. Without the others the task runs every day, is not locked and
  // warns 5 minutes ahead. The hour may have a single digit.
  const std::vector<Put> sleepAtSeven{Number(u"Action", 2), Text(u"At", u"7:00")};
  // The cases sit on the edges of the ranges: WarnMinutes holds at 30 and fails at 0 and 31, and
  // Action fails at 7. The last case lacks both Action and At in the machine's registry; Action is
  // the one reported, and the user's complete task is not used instead.
  const Case cases[] = {
      {"none", {}, {}, std::nullopt, u""},
      {"the machine's", workdaysLocked, {}, TaskPolicy{0, {22, 30}, Workdays, true, 5}, u""},
      {"the user's, with the defaults", {}, sleepAtSeven, TaskPolicy{2, {7, 0}, AllWeekDays, false, 5}, u""},
      {"the machine's over the user's", workdaysLocked, sleepAtSeven, TaskPolicy{0, {22, 30}, Workdays, true, 5},
       u""},
      {"a warning 30 minutes ahead", {Number(u"Action", 1), Text(u"At", u"22:00"), Number(u"WarnMinutes", 30)}, {},
       TaskPolicy{1, {22, 0}, AllWeekDays, false, 30}, u""},
      {"a warning at the moment itself", {Number(u"Action", 1), Text(u"At", u"22:00"), Number(u"WarnMinutes", 0)},
       {}, std::nullopt, u"Invalid value for 'WarnMinutes'"},
      {"a warning 31 minutes ahead", {Number(u"Action", 1), Text(u"At", u"22:00"), Number(u"WarnMinutes", 31)}, {},
       std::nullopt, u"Invalid value for 'WarnMinutes'"},
      {"a warning as text", {Number(u"Action", 1), Text(u"At", u"22:00"), Text(u"WarnMinutes", u"5")}, {},
       std::nullopt, u"Invalid data type for 'WarnMinutes'"},
      {"an action beyond the seven", {Number(u"Action", 7), Text(u"At", u"22:30")}, {}, std::nullopt,
       u"Invalid value for 'Action'"},
      {"a time past midnight", {Number(u"Action", 1), Text(u"At", u"24:10")}, {}, std::nullopt,
       u"Invalid value for 'At'"},
      {"no day", {Number(u"Action", 1), Text(u"At", u"22:00"), Number(u"Days", 0)}, {}, std::nullopt,
       u"Invalid value for 'Days'"},
      {"locked twice over", {Number(u"Action", 1), Text(u"At", u"22:00"), Number(u"Locked", 2)}, {}, std::nullopt,
       u"Invalid value for 'Locked'"},
      {"no time", {Number(u"Action", 1), Number(u"Locked", 1)}, {}, std::nullopt, u"Missing value 'At'"},
      {"the time as a number", {Number(u"Action", 1), Number(u"At", 2230)}, {}, std::nullopt,
       u"Invalid data type for 'At'"},
      {"a bad machine's is not made up by the user's", {Number(u"Locked", 1)}, sleepAtSeven, std::nullopt,
       u"Missing value 'Action'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry machine, user;
    Store(machine, c.machine);
    Store(user, c.user);
    const PolicyReading reading = ReadTaskPolicy(machine, user);
    EXPECT_EQ(reading.policy, c.policy);
    EXPECT_EQ(reading.error, c.error);
    // All the tasks, read together, begin with the same first task.
    const TaskPolicies policies = ReadTaskPolicies(machine, user);
    // The check for an empty list comes first because tasks[0] must not be touched without a task.
    // These cases fill no subkeys, so a task found here can only be the first one.
    EXPECT_EQ(policies.tasks.empty() ? std::nullopt : std::optional(policies.tasks[0].policy), c.policy);
    // An error of the first task carries no key name in front, so both readers give the same text.
    EXPECT_EQ(Shown(policies.errors), c.error.empty() ? "" : "[" + ToUtf8(c.error) + "]");
  }
}

// Each key is looked up by itself: a machine's Task2 hides the user's Task2 but not the user's
// first task. The tasks found come in the order of their keys, whichever registry held them.
TEST(TaskPolicy, TaskTwoToFourAreTasksOfTheirOwnEachFromTheHiveThatHoldsIt) {
  const std::vector<Put> shutdownLocked{Number(u"Action", 0), Text(u"At", u"22:30"), Number(u"Locked", 1)};
  const std::vector<Put> sleepAtSeven{Number(u"Action", 2), Text(u"At", u"7:00")};
  // Days and WarnMinutes differ from the defaults on purpose: a result that mixed this task with
  // the user's sleepAtSeven would not match.
  const std::vector<Put> lockAtNoon{Number(u"Action", 6), Text(u"At", u"12:00"), Number(u"Days", 31),
                                    Number(u"WarnMinutes", 10)};
  const TaskPolicy shutdown{0, {22, 30}, AllWeekDays, true, 5}, sleep{2, {7, 0}, AllWeekDays, false, 5},
      lock{6, {12, 0}, Workdays, false, 10};
  struct Case {
    const char* what;
    TaskKeys machine, user;
    std::vector<PolicyTask> tasks;
    std::vector<std::u16string> errors;
  };
  // One bad task drops out alone. Days 128 lies past the seven day bits, which end at 64, so Task3
  // yields "Task3: Invalid value for 'Days'" while the first, Task2 and Task4 still hold. Task1
  // and Task5 are not keys that are read, so a complete task under them gives neither a task nor
  // an error.
  const Case cases[] = {
      {"the first alone", {{u"", shutdownLocked}}, {}, {{u"", shutdown}}, {}},
      {"the first, Task2 and Task4",
       {{u"", shutdownLocked}, {u"Task2", sleepAtSeven}, {u"Task4", lockAtNoon}},
       {},
       {{u"", shutdown}, {u"Task2", sleep}, {u"Task4", lock}},
       {}},
      {"Task3 without a first", {}, {{u"Task3", lockAtNoon}}, {{u"Task3", lock}}, {}},
      {"the machine's first, the user's Task2", {{u"", shutdownLocked}}, {{u"Task2", sleepAtSeven}},
       {{u"", shutdown}, {u"Task2", sleep}}, {}},
      {"the user's first, the machine's Task2", {{u"Task2", lockAtNoon}}, {{u"", sleepAtSeven}},
       {{u"", sleep}, {u"Task2", lock}}, {}},
      {"the machine's Task2 over the user's", {{u"Task2", lockAtNoon}}, {{u"Task2", sleepAtSeven}},
       {{u"Task2", lock}}, {}},
      {"locked in Task2 alone", {{u"", sleepAtSeven}, {u"Task2", shutdownLocked}}, {},
       {{u"", sleep}, {u"Task2", shutdown}}, {}},
      {"a bad day in Task3 alone",
       {{u"", shutdownLocked},
        {u"Task2", sleepAtSeven},
        {u"Task3", {Number(u"Action", 1), Text(u"At", u"6:00"), Number(u"Days", 128)}},
        {u"Task4", lockAtNoon}},
       {},
       {{u"", shutdown}, {u"Task2", sleep}, {u"Task4", lock}},
       {u"Task3: Invalid value for 'Days'"}},
      {"a bad machine's Task3 is not made up by the user's", {{u"Task3", {Number(u"Locked", 1)}}},
       {{u"Task3", sleepAtSeven}}, {}, {u"Task3: Missing value 'Action'"}},
      {"a bad first, the others hold", {{u"", {Number(u"Action", 9), Text(u"At", u"22:00")}}, {u"Task2", lockAtNoon}},
       {}, {{u"Task2", lock}}, {u"Invalid value for 'Action'"}},
      {"bad ones in the user's Task2 and Task4",
       {},
       {{u"Task2", {Text(u"At", u"7:00")}}, {u"Task3", sleepAtSeven}, {u"Task4", {Number(u"Action", 1)}}},
       {{u"Task3", sleep}},
       {u"Task2: Missing value 'Action'", u"Task4: Missing value 'At'"}},
      {"no Task5", {{u"Task5", sleepAtSeven}, {u"Task1", sleepAtSeven}}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry machine, user;
    Store(machine, c.machine);
    Store(user, c.user);
    const TaskPolicies policies = ReadTaskPolicies(machine, user);
    EXPECT_EQ(policies.tasks, c.tasks);
    EXPECT_EQ(Shown(policies.errors), Shown(c.errors));
    // No case here stores AllowUserTasks, and without it users' tasks are not allowed.
    EXPECT_FALSE(policies.allowUserTasks);
  }
}

// The setting and the tasks are judged apart: a bad AllowUserTasks counts as false and adds an
// error, but the task in the same key is still read.
TEST(TaskPolicy, AllowsUsersTasksOnlyWhenTheKeyItselfSaysOne) {
  const std::vector<Put> sleepAtSeven{Number(u"Action", 2), Text(u"At", u"7:00")};
  const TaskPolicy sleep{2, {7, 0}, AllWeekDays, false, 5};
  struct Case {
    const char* what;
    TaskKeys machine, user;
    bool allowUserTasks;
    std::vector<PolicyTask> tasks;
    std::u16string_view error;
  };
  // AllowUserTasks alone does not make a key a task: no missing Action is reported, and the user's
  // first task still counts. That differs from a machine key holding only Locked, which is taken
  // for an incomplete task and hides the user's.
  const Case cases[] = {
      {"absent", {{u"", sleepAtSeven}}, {}, false, {{u"", sleep}}, u""},
      {"0", {{u"", sleepAtSeven}, {u"", {Number(u"AllowUserTasks", 0)}}}, {}, false, {{u"", sleep}}, u""},
      {"1", {{u"", sleepAtSeven}, {u"", {Number(u"AllowUserTasks", 1)}}}, {}, true, {{u"", sleep}}, u""},
      {"the user's 1", {{u"", sleepAtSeven}}, {{u"", {Number(u"AllowUserTasks", 1)}}}, true, {{u"", sleep}}, u""},
      {"the machine's 0 over the user's 1", {{u"", {Number(u"AllowUserTasks", 0)}}},
       {{u"", {Number(u"AllowUserTasks", 1)}}}, false, {}, u""},
      {"beside the user's first task, which it does not take from the user",
       {{u"", {Number(u"AllowUserTasks", 1)}}}, {{u"", sleepAtSeven}}, true, {{u"", sleep}}, u""},
      {"2", {{u"", sleepAtSeven}, {u"", {Number(u"AllowUserTasks", 2)}}}, {}, false, {{u"", sleep}},
       u"Invalid value for 'AllowUserTasks'"},
      {"as text", {{u"", sleepAtSeven}, {u"", {Text(u"AllowUserTasks", u"1")}}}, {}, false, {{u"", sleep}},
       u"Invalid data type for 'AllowUserTasks'"},
      {"a bad machine's is not made up by the user's", {{u"", {Number(u"AllowUserTasks", 7)}}},
       {{u"", {Number(u"AllowUserTasks", 1)}}}, false, {}, u"Invalid value for 'AllowUserTasks'"},
      {"in a task's subkey, not read", {{u"Task2", {Number(u"AllowUserTasks", 1)}}}, {}, false, {}, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry machine, user;
    Store(machine, c.machine);
    Store(user, c.user);
    const TaskPolicies policies = ReadTaskPolicies(machine, user);
    EXPECT_EQ(policies.allowUserTasks, c.allowUserTasks);
    EXPECT_EQ(policies.tasks, c.tasks);
    // Each case expects one error at most, so a second one from the task beside the setting would
    // fail here.
    EXPECT_EQ(Shown(policies.errors), c.error.empty() ? "" : "[" + ToUtf8(c.error) + "]");
  }
}

// Task2 holds a complete task and Task3 a faulty one, so reading either would show: the first as a
// policy, the second as an error.
TEST(TaskPolicy, TheFirstTaskAloneIsReadWithoutTheSubkeys) {
  MemoryRegistry machine, user;
  Store(machine, {Number(u"Action", 2), Text(u"At", u"7:00")}, u"Task2");
  Store(machine, {Number(u"Days", 0)}, u"Task3");
  const PolicyReading reading = ReadTaskPolicy(machine, user);
  EXPECT_EQ(reading.policy, std::nullopt);
  // An absent first task is no error; only a task that is there but incomplete or out of range
  // gives a text.
  EXPECT_EQ(reading.error, u"");
}

}  // namespace
