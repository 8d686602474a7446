// The task's record against copies of the program built before its details,
// and against a store cut short.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "StoredRecord.h"
#include "Sundrevel_data.h"
#include "Utf.h"
#include "fakes/Bytes.h"
#include "fakes/FakePlatform.h"
#include "fakes/MemoryRegistry.h"

namespace {

const TDateTime Due = EncodeDateTime(2026, 12, 15, 22, 0, 0, 0);  // a Tuesday
constexpr WeekDays MondayWednesdayFriday = 1 | 4 | 16;

struct Kind {
  const char* name;
  WeekDays days;  // none: today only
  int idleMinutes;
  std::optional<TDateTime> usualTime;
  std::int32_t action;
  bool quietComputer;
  // What is expected of it: the form of Details written beside the three
  // values (0: none, the three say it all), and whether a copy built before
  // the details repeats it.
  int details;
  bool olderCopyRepeats;
};

// Every kind of task the record can hold.
const Kind Kinds[] = {
    // name, days, idle minutes, usual time, action, quiet computer; Details' form, an older copy repeats it
    {"today", 0, 0, {}, actShutdown, false, 0, false},
    {"every day", AllWeekDays, 0, {}, actReboot, false, 0, true},
    {"workdays", Workdays, 0, {}, actSleep, false, 1, false},
    {"Monday, Wednesday, Friday", MondayWednesdayFriday, 0, {}, actShutdown, false, 1, false},
    {"today, nobody there", 0, 30, {}, actMonitorOff, false, 1, false},
    {"every day, nobody there", AllWeekDays, 30, {}, actShutdown, false, 1, false},
    {"workdays, nobody there", Workdays, 45, {}, actSleep, false, 1, false},
    {"chosen days, nobody there", MondayWednesdayFriday, 5, {}, actReboot, false, 1, false},
    {"every day, postponed", AllWeekDays, 0, Due - 1.0 / 24, actShutdown, false, 1, false},
    {"every day, skipped", AllWeekDays, 0, Due - 1.0, actShutdown, false, 1, false},
    {"workdays, skipped", Workdays, 0, Due - 1.0, actReboot, false, 1, false},
    {"every day, hibernate", AllWeekDays, 0, {}, actHibernate, false, 2, true},
    {"today, log off", 0, 0, {}, actLogOff, false, 2, false},
    {"workdays, nobody there, hibernate", Workdays, 20, {}, actHibernate, false, 2, false},
    {"today, a quiet computer", 0, 30, {}, actShutdown, true, 2, false},
    {"every day, a quiet computer", AllWeekDays, 60, {}, actSleep, true, 2, false},
    {"today, lock", 0, 0, {}, actLock, false, 2, false},
    {"workdays, lock", Workdays, 0, {}, actLock, false, 2, false},
};

TShutData TaskOf(const Kind& kind, TDateTime lastTime = Due) {
  const TriggerKind spell = kind.quietComputer ? TriggerKind::QuietComputer : TriggerKind::NobodyThere;
  TShutData task;
  task.Take({{.trigger = kind.idleMinutes > 0 ? spell : TriggerKind::ClockTime,
              .minutes = kind.idleMinutes > 0 ? kind.idleMinutes : Task{}.minutes,
              .action = kind.action,
              .days = kind.days},
             lastTime,
             kind.usualTime});
  return task;
}

void Save(MemoryRegistry& registry, const TShutData& task) {
  task.SaveSetting(registry, FixedWindowsVersion(6));
}

TShutData Load(MemoryRegistry& registry) {
  TShutData task;
  task.LoadSetting(registry);
  return task;
}

MemoryRegistry::Values& Values(MemoryRegistry& registry) {
  return registry.keys[std::u16string(TaskKeyPath)];
}

// A copy of the program built before the details: it reads the three values
// alone, arms an every-day task whose moment and action are both there, and
// writes the three values back at its end.
struct OlderCopy {
  bool armed = false;
  TDateTime lastTime = 0.0;
  std::int32_t action = 0;

  static OlderCopy Reads(MemoryRegistry& registry) {
    auto& values = Values(registry);
    OlderCopy copy;
    const auto number = [&](const char16_t* name) {
      const auto& data = values.at(name).data;
      return static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24);
    };
    if (!values.contains(u"EveryDay") || !values.contains(u"LastTime") || !values.contains(u"Action")) return copy;
    std::array<std::uint8_t, 8> bytes{};
    std::copy(values.at(u"LastTime").data.begin(), values.at(u"LastTime").data.end(), bytes.begin());
    copy.armed = number(u"EveryDay") != 0;
    copy.lastTime = DateTimeFromBytes(bytes);
    copy.action = static_cast<std::int32_t>(number(u"Action"));
    return copy;
  }

  static void Writes(MemoryRegistry& registry, bool everyDay, TDateTime lastTime, std::int32_t action) {
    auto& values = Values(registry);
    values[u"EveryDay"] = {RegistryType::Dword, DwordBytes(everyDay ? 1 : 0)};
    values[u"LastTime"] = {RegistryType::Binary, DoubleBytes(lastTime)};
    values[u"Action"] = {RegistryType::Dword, DwordBytes(static_cast<std::uint32_t>(action))};
  }
};

TEST(StoredRecord, EveryKindOfTaskComesBackAsItWasAndNoOlderCopyRepeatsMore) {
  for (const Kind& kind : Kinds) {
    SCOPED_TRACE(kind.name);
    MemoryRegistry registry;
    const TShutData task = TaskOf(kind);
    Save(registry, task);
    const TShutData loaded = Load(registry);
    EXPECT_EQ(loaded.Described(), task.Described());
    EXPECT_EQ(loaded.Enabed, kind.days != 0) << "a repeating task comes back armed; one of today never does";
    EXPECT_EQ(Values(registry).contains(u"Details"), kind.details != 0);
    if (kind.details != 0) {
      // Builds that know only the first form of Details read the newer
      // actions' and triggers' tasks as older copies do.
      EXPECT_EQ(Values(registry).at(u"Details").data[0], kind.details);
    }

    // An older copy repeats only what it can repeat as it is, and of the
    // newer actions it does a milder one: sleep for hibernate, the display
    // off for log off and lock.
    const OlderCopy older = OlderCopy::Reads(registry);
    EXPECT_EQ(older.armed, kind.olderCopyRepeats);
    EXPECT_EQ(older.lastTime, Due);
    const std::int32_t milder = kind.action == actHibernate                            ? actSleep
                                : kind.action == actLogOff || kind.action == actLock ? actMonitorOff
                                                                                     : kind.action;
    EXPECT_EQ(older.action, milder);
  }
}

// What an older copy writes over the three values is what counts; what it
// writes back unchanged leaves the task as it was.
TEST(StoredRecord, DetailsCountOnlyBesideTheValuesTheyWereWrittenWith) {
  const TDateTime later = Due + 1.0 / 24;
  struct Write {
    const char* what;
    bool everyDay;
    TDateTime lastTime;
    std::int32_t action;
  };
  const Write writes[] = {
      {"a task of today", false, later, actMonitorOff},
      {"an every-day task", true, later, actMonitorOff},
      {"an every-day task at the same moment", true, Due, actShutdown},
  };
  for (const Kind& kind : Kinds) {
    if (kind.details == 0) continue;
    SCOPED_TRACE(kind.name);
    for (const Write& write : writes) {
      SCOPED_TRACE(write.what);
      MemoryRegistry registry;
      Save(registry, TaskOf(kind));
      OlderCopy::Writes(registry, write.everyDay, write.lastTime, write.action);
      const TShutData loaded = Load(registry);
      EXPECT_EQ(loaded.Described(), (ScheduledTask{{.trigger = TriggerKind::ClockTime, .action = write.action, .days = write.everyDay ? AllWeekDays : 0}, write.lastTime}));
      EXPECT_EQ(loaded.Enabed, write.everyDay);
    }

    // Its own end: the three values as it read them.
    MemoryRegistry registry;
    Save(registry, TaskOf(kind));
    const OlderCopy older = OlderCopy::Reads(registry);
    OlderCopy::Writes(registry, older.armed, older.lastTime, older.action);
    EXPECT_EQ(Load(registry).Described(), TaskOf(kind).Described());
  }
}

// `after` stored over `before`, stopped after each of its writes in turn
// until it is whole: `check` sees each record so left.
template <typename Check>
void ForEachStoreCutShort(const TShutData& before, const TShutData& after, Check check) {
  bool whole = false;
  for (int writes = 0; !whole; ++writes) {
    SCOPED_TRACE(testing::Message() << writes << " writes");
    MemoryRegistry registry;
    Save(registry, before);
    registry.writesLeft = writes;
    try {
      Save(registry, after);
    } catch (const RegistryError&) {
    }
    whole = registry.writesLeft > 0;
    registry.writesLeft = -1;
    check(registry);
    ASSERT_LT(writes, 20);
  }
}

// A store stopped between any two of its writes leaves a record that this
// copy reads as the task stored before or as the new one, and that an older
// copy repeats only as one of them.
TEST(StoredRecord, AStoreCutShortReadsAsTheOldTaskOrTheNew) {
  const TDateTime newTime = Due + 0.5 / 24;
  for (const Kind& oldKind : Kinds) {
    for (const Kind& newKind : Kinds) {
      SCOPED_TRACE(std::string(oldKind.name) + " to " + newKind.name);
      const TShutData before = TaskOf(oldKind);
      TShutData after = TaskOf(newKind, newTime);
      after.task.action = actMonitorOff;
      ForEachStoreCutShort(before, after, [&](MemoryRegistry& registry) {
        const ScheduledTask read = Load(registry).Described();
        EXPECT_TRUE(read == before.Described() || read == after.Described());
        const OlderCopy older = OlderCopy::Reads(registry);
        if (older.armed) {
          const bool asBefore = oldKind.olderCopyRepeats && older.lastTime == Due &&
                                older.action == ActionForOlderCopies(before.Action());
          const bool asAfter =
              newKind.olderCopyRepeats && older.lastTime == newTime && older.action == actMonitorOff;
          EXPECT_TRUE(asBefore || asAfter);
        }
      });
    }
  }
}

// Whatever an older copy writes over a record, at whichever step the store
// before it stopped, the task that store replaced never comes back once the
// record had read as the new one: not from a task of today at the new
// task's own moment and action, nor from the three values as it read them.
TEST(StoredRecord, NoRecordAnOlderCopyLeavesBringsBackTheReplacedTask) {
  const TDateTime newTime = Due + 0.5 / 24;
  for (const Kind& oldKind : Kinds) {
    for (const Kind& newKind : Kinds) {
      SCOPED_TRACE(std::string(oldKind.name) + " to " + newKind.name);
      const TShutData before = TaskOf(oldKind);
      const TShutData after = TaskOf(newKind, newTime);
      if (before.Described() == after.Described()) continue;
      ForEachStoreCutShort(before, after, [&](MemoryRegistry& stopped) {
        const ScheduledTask read = Load(stopped).Described();
        const OlderCopy older = OlderCopy::Reads(stopped);

        struct Write {
          const char* what;
          bool everyDay;
          TDateTime lastTime;
          std::int32_t action;
        };
        const Write olderWrites[] = {
            {"as it read them", older.armed, older.lastTime, older.action},
            {"a task of today as it read it", false, older.lastTime, older.action},
            {"a task of today at the new task's moment", false, newTime, ActionForOlderCopies(after.Action())},
        };
        for (const Write& write : olderWrites) {
          SCOPED_TRACE(write.what);
          MemoryRegistry registry = stopped;
          OlderCopy::Writes(registry, write.everyDay, write.lastTime, write.action);
          const ScheduledTask loaded = Load(registry).Described();
          if (read == after.Described()) {
            EXPECT_NE(loaded, before.Described());
          }
          if (write.everyDay == older.armed && write.lastTime == older.lastTime && write.action == older.action) {
            EXPECT_EQ(loaded, read);
          }
        }
      });
    }
  }
}

std::vector<std::uint8_t> DetailsOf(const TShutData& task) {
  MemoryRegistry registry;
  Save(registry, task);
  return Values(registry).at(u"Details").data;
}

TEST(StoredRecord, DetailsInAnotherFormAreRefusedOrLeftToALaterBuild) {
  const TShutData workdays = TaskOf(Kinds[2]);
  const std::vector<std::uint8_t> good = DetailsOf(workdays);
  ASSERT_EQ(good.size(), 4u + 44u);
  const auto changed = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> details = good;
    std::copy(bytes.begin(), bytes.end(), details.begin() + static_cast<std::ptrdiff_t>(at));
    return details;
  };
  constexpr std::size_t Days = 4 + 16, DueMoment = Days + 4, Usual = DueMoment + 12, Idle = Usual + 8;
  const Bytes nan = DoubleBytes(std::numeric_limits<double>::quiet_NaN());
  struct Case {
    const char* what;
    RegistryValue details;
    std::u16string_view error;  // empty: read, as the three values alone where `alone`
    bool alone;
  };
  const Case cases[] = {
      {"as written", {RegistryType::Binary, good}, u"", false},
      {"a later build's", {RegistryType::Binary, changed(0, DwordBytes(3))}, u"", true},
      {"cut short", {RegistryType::Binary, {good.begin(), good.end() - 1}}, u"Invalid value for 'Details'", false},
      {"no version", {RegistryType::Binary, {1, 0}}, u"Invalid value for 'Details'", false},
      {"an eighth day", {RegistryType::Binary, changed(Days, DwordBytes(0xFF))}, u"Invalid value for 'Details'",
       false},
      {"a due moment not a number", {RegistryType::Binary, changed(DueMoment, nan)}, u"Invalid value for 'Details'",
       false},
      {"an infinite usual time",
       {RegistryType::Binary, changed(Usual, DoubleBytes(std::numeric_limits<double>::infinity()))},
       u"Invalid value for 'Details'", false},
      {"four quiet minutes", {RegistryType::Binary, changed(Idle, DwordBytes(4))}, u"Invalid value for 'Details'",
       false},
      {"a number", {RegistryType::Dword, DwordBytes(1)}, u"Invalid data type for 'Details'", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry registry;
    Save(registry, workdays);
    Values(registry)[u"Details"] = c.details;
    TShutData loaded;
    std::u16string error;
    try {
      loaded.LoadSetting(registry);
    } catch (const RegistryError& e) {
      error = e.Text();
    }
    EXPECT_EQ(error, c.error);
    if (!error.empty()) {
      EXPECT_FALSE(loaded.Enabed);
    } else if (c.alone) {
      EXPECT_EQ(loaded.Described(), (ScheduledTask{{.trigger = TriggerKind::ClockTime, .action = actSleep}, Due}));
    } else {
      EXPECT_EQ(loaded.Described(), workdays.Described());
    }
  }
}

TEST(StoredRecord, TheWarningsMinutesAreTheUsersOwnWithinTheirRange) {
  struct Case {
    const char* what;
    std::optional<RegistryValue> stored;
    std::optional<int> minutes;
    std::u16string_view error;
  };
  const Case cases[] = {
      {"not set", std::nullopt, std::nullopt, u""},
      {"a minute", RegistryValue{RegistryType::Dword, DwordBytes(1)}, 1, u""},
      {"half an hour", RegistryValue{RegistryType::Dword, DwordBytes(30)}, 30, u""},
      {"none", RegistryValue{RegistryType::Dword, DwordBytes(0)}, std::nullopt, u"Invalid value for 'WarnMinutes'"},
      {"31", RegistryValue{RegistryType::Dword, DwordBytes(31)}, std::nullopt, u"Invalid value for 'WarnMinutes'"},
      {"text", RegistryValue{RegistryType::String, TextBytes(u"5")}, std::nullopt,
       u"Invalid data type for 'WarnMinutes'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry registry;
    Save(registry, TaskOf(Kinds[1]));
    if (c.stored) Values(registry)[u"WarnMinutes"] = *c.stored;
    std::optional<int> minutes;
    std::u16string error;
    try {
      minutes = ReadWarnMinutes(*registry.OpenForReading(TaskKeyPath));
    } catch (const RegistryError& e) {
      error = e.Text();
    }
    EXPECT_EQ(minutes, c.minutes);
    EXPECT_EQ(error, c.error);
    // The task is read all the same, and a store leaves the setting alone.
    EXPECT_TRUE(Load(registry).Enabed);
    Save(registry, TaskOf(Kinds[2]));
    EXPECT_EQ(Values(registry).contains(u"WarnMinutes"), c.stored.has_value());
  }
}

}  // namespace
