#include <gtest/gtest.h>

#include "TaskPolicy.h"
#include "Utf.h"
#include "fakes/Bytes.h"
#include "fakes/MemoryRegistry.h"

namespace {

struct Put {
  const char16_t* name;
  std::uint32_t type;
  Bytes data;
};
Put Number(const char16_t* name, std::uint32_t value) { return {name, RegistryType::Dword, DwordBytes(value)}; }
Put Text(const char16_t* name, const char16_t* value) { return {name, RegistryType::String, TextBytes(value)}; }

void Store(MemoryRegistry& registry, const std::vector<Put>& values) {
  for (const auto& value : values) {
    registry.keys[std::u16string(PolicyKeyPath)][value.name] = RegistryValue{value.type, value.data};
  }
}

TEST(TaskPolicy, IsReadFromTheMachineFirstWithItsValuesInRange) {
  struct Case {
    const char* what;
    std::vector<Put> machine, user;
    std::optional<TaskPolicy> policy;
    std::u16string_view error;
  };
  const std::vector<Put> workdaysLocked{Number(u"Action", 0), Text(u"At", u"22:30"), Number(u"Days", 31),
                                        Number(u"Locked", 1)};
  const std::vector<Put> sleepAtSeven{Number(u"Action", 2), Text(u"At", u"7:00")};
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
  }
}

}  // namespace
