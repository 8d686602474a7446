// The named tasks' storage, run against each store.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

#include "NamedTasks.h"
#include "StoreUnderTest.h"
#include "Sundrevel_data.h"
#include "Utf.h"
#include "fakes/FakePlatform.h"

namespace {

// The whole part counts days and the fraction is the time of day: 22/24 is 22:00.
const TDateTime Due = 46371.0 + 22.0 / 24.0;  // 2026-12-15 22:00

class NamedTaskStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }

  // Empties both the named tasks' key and the one task's key. It runs before and after each test,
  // and within tests between cases, so that values left by one do not count in the next.
  void Clean() {
    store->RemoveKey(NamedTasksPath);
    store->RemoveKey(TaskKeyPath);
  }

  void Save(const NamedTask& task) { SaveNamedTask(store->registry(), task); }
  NamedTasksRead Read() { return ReadNamedTasks(store->registry()); }

  std::unique_ptr<StoreUnderTest> store = MakeStoreUnderTest();
};

// An armed clock-time task due at Due; tests vary the name, action and days, and change other
// fields afterwards.
NamedTask Named(std::u16string name, std::int32_t action = actSleep, WeekDays days = Workdays) {
  return {.name = std::move(name), .on = true, .armed = true, .order = 1,
          .scheduled = {{.trigger = TriggerKind::ClockTime, .action = action, .days = days}, Due, {}}};
}

std::vector<std::u16string> NamesOf(const std::vector<NamedTask>& tasks) {
  std::vector<std::u16string> names;
  for (const auto& task : tasks) names.push_back(task.name);
  // Sorted, so that comparisons do not depend on the order in which a store lists its values.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::u16string> TextsOf(const std::vector<NamedTaskError>& errors) {
  std::vector<std::u16string> texts;
  for (const auto& error : errors) texts.push_back(error.Text());
  return texts;
}

// What an action gave, as text: the error's text when it failed.
template <typename Action>
std::u16string Outcome(Action action) {
  // Only a RegistryError is turned into text; another exception escapes and fails the test. Empty
  // text means that the action succeeded.
  try {
    action();
    return u"";
  } catch (const RegistryError& error) {
    return error.Text();
  }
}

// One bad task among good ones: it alone is left out, with an error naming it.
TEST_F(NamedTaskStorageTest, ABadTaskIsLeftOutAloneWithAnErrorNamingIt) {
  const Bytes good = EncodeNamedTask(Named(u"Weekend"));
  // Overwrites bytes of a copy of the good value in place, so its size stays right and only the
  // patched field can be at fault. The patch must fit within the value.
  const auto patched = [&](std::size_t at, const Bytes& bytes) {
    Bytes value = good;
    std::copy(bytes.begin(), bytes.end(), value.begin() + static_cast<std::ptrdiff_t>(at));
    return value;
  };
  // Byte offsets into what EncodeNamedTask writes: two four-byte numbers, then two eight-byte
  // doubles (28 + 8 = 36). They must follow that layout, or the cases would damage other fields
  // than the ones they name.
  constexpr std::size_t DaysAt = 20, ActionAt = 24, LastTimeAt = 28, UsualTimeAt = 36;
  struct Case {
    const char* what;
    std::u16string name;
    std::uint32_t type;
    Bytes value;
    std::u16string_view error;  // none: left out without one
    bool read;
  };
  // Days are bits: seven days fill bits 0 to 6, at most 127, so 128 is the first value with an
  // eighth day, while 0 is valid. A later version is the one case left out without an error.
  const Case cases[] = {
      {"good", u"Weekend", RegistryType::Binary, good, u"", true},
      {"today only", u"Weekend", RegistryType::Binary, patched(DaysAt, DwordBytes(0)), u"", true},
      {"an eighth day", u"Weekend", RegistryType::Binary, patched(DaysAt, DwordBytes(128)),
       u"Task 'Weekend': Invalid value for 'Days'", false},
      {"an unknown action", u"Weekend", RegistryType::Binary, patched(ActionAt, DwordBytes(7)),
       u"Task 'Weekend': Invalid value for 'Action'", false},
      {"no due moment", u"Weekend", RegistryType::Binary,
       patched(LastTimeAt, DoubleBytes(std::numeric_limits<double>::quiet_NaN())),
       u"Task 'Weekend': Invalid date and time for 'LastTime'", false},
      {"an endless usual moment", u"Weekend", RegistryType::Binary,
       patched(UsualTimeAt, DoubleBytes(std::numeric_limits<double>::infinity())),
       u"Task 'Weekend': Invalid date and time for 'UsualTime'", false},
      {"a byte short", u"Weekend", RegistryType::Binary, Bytes(good.begin(), good.end() - 1),
       u"Task 'Weekend': Invalid data size", false},
      {"a number", u"Weekend", RegistryType::Dword, DwordBytes(1), u"Task 'Weekend': Invalid data type", false},
      {"a later version", u"Weekend", RegistryType::Binary, patched(0, DwordBytes(2)), u"", false},
      {"a name too long", u"123456789012345678901234567890123", RegistryType::Binary, good,
       u"Task '123456789012345678901234567890123': Not a task's name", false},
      {"a name with a tab", u"Week\tend", RegistryType::Binary, good, u"Task 'Week\tend': Not a task's name",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    Save(Named(u"Daily", actShutdown, AllWeekDays));
    store->Put(NamedTasksPath, c.name, c.type, c.value);
    // Saved after the bad value is planted, so the case also shows that a bad neighbour does not
    // stop a save. The backslash belongs to the name and must not be taken for a path separator.
    Save(Named(u"Nightly\\Late", actMonitorOff, 0));

    const NamedTasksRead read = Read();
    std::vector<std::u16string> names{u"Daily", u"Nightly\\Late"};
    if (c.read) names.push_back(c.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(NamesOf(read.tasks), names);
    EXPECT_EQ(TextsOf(read.errors),
              c.error.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{std::u16string(c.error)});
    if (!c.error.empty()) {
      // Name() gives the bare name as stored, without the wording that Text() puts around it.
      EXPECT_EQ(read.errors[0].Name(), c.name);
    }
  }
}

TEST_F(NamedTaskStorageTest, TasksComeBackAsSavedUnderTheirNames) {
  NamedTask quiet = Named(u"下载完 关机", actHibernate, AllWeekDays);
  // Sets both moments, twelve hours apart (22:00 and 10:00), so that mixing them up or losing one
  // would show.
  quiet.scheduled = {{.trigger = TriggerKind::QuietComputer, .minutes = 45, .action = actHibernate,
                      .days = AllWeekDays}, Due, Due - 0.5};
  quiet.order = 9;
  // Backslash, space, percent sign and a character outside the basic plane must all survive as
  // parts of a value's name.
  NamedTask off = Named(u"a\\b 50%s 😀", actLock, 0);
  off.on = false;
  off.armed = false;
  Save(quiet);
  Save(off);
  Save(Named(u"Weekend", actReboot, 96));

  NamedTasksRead read = Read();
  EXPECT_TRUE(read.errors.empty());
  ASSERT_EQ(read.tasks.size(), 3u);
  // Orders by UTF-16 code unit: 'W' (0x57) comes before 'a' (0x61), and both before the Chinese
  // name, which gives the indexes used below.
  std::sort(read.tasks.begin(), read.tasks.end(), [](auto& a, auto& b) { return a.name < b.name; });
  EXPECT_EQ(read.tasks[0], Named(u"Weekend", actReboot, 96));
  EXPECT_EQ(read.tasks[1], off);
  EXPECT_EQ(read.tasks[2], quiet);
  EXPECT_EQ(store->Get(NamedTasksPath, u"Weekend")->type, RegistryType::Binary);

  // Removal finds the task without regard to case, as the registry does with value names.
  DeleteNamedTask(store->registry(), u"WEEKEND");
  EXPECT_EQ(NamesOf(Read().tasks), (std::vector<std::u16string>{u"a\\b 50%s 😀", u"下载完 关机"}));
  DeleteAllNamedTasks(store->registry());
  EXPECT_TRUE(store->ValueNames(NamedTasksPath).empty());
}

TEST_F(NamedTaskStorageTest, SixteenTasksAreKeptAndASeventeenthRefused) {
  for (int i = 1; i <= 16; ++i) Save(Named(u"Task " + FromUtf8(std::to_string(i))));
  EXPECT_EQ(Outcome([&] { Save(Named(u"Task 17")); }), u"Task 'Task 17': No more than 16 tasks can be kept");
  // The refused task must leave no value behind.
  EXPECT_FALSE(store->Get(NamedTasksPath, u"Task 17"));

  // The same name in other letters' case replaces the task, under the name
  // it was first stored with.
  EXPECT_EQ(Outcome([&] { Save(Named(u"task 1", actLogOff)); }), u"");
  // Replacing is allowed although sixteen are kept, since the count does not grow.
  EXPECT_EQ(Outcome([&] { Save(Named(u"TASK 16", actLock)); }), u"");
  const NamedTasksRead read = Read();
  EXPECT_TRUE(read.errors.empty());
  ASSERT_EQ(read.tasks.size(), 16u);
  std::map<std::u16string, std::int32_t> actions;
  // This map tells case apart, so the look-ups below by the first spelling also check that the
  // stored name did not change.
  for (const auto& task : read.tasks) actions[task.name] = task.scheduled.task.action;
  EXPECT_EQ(actions[u"Task 1"], actLogOff);
  EXPECT_EQ(actions[u"Task 16"], actLock);
  EXPECT_EQ(actions[u"Task 2"], actSleep);
  EXPECT_EQ(store->ValueNames(NamedTasksPath).size(), 16u);

  // Removing one leaves fifteen, so the name refused above now fits.
  DeleteNamedTask(store->registry(), u"Task 3");
  EXPECT_EQ(Outcome([&] { Save(Named(u"Task 17")); }), u"");
}

TEST_F(NamedTaskStorageTest, WhatWouldNotReadBackIsNeverStored) {
  // ActionCount itself is not a valid action, and 128 is the bit after the seven days.
  NamedTask unknownAction = Named(u"Weekend", static_cast<std::int32_t>(ActionCount));
  NamedTask eighthDay = Named(u"Weekend", actSleep, 128);
  NamedTask noMoment = Named(u"Weekend");
  noMoment.scheduled.lastTime = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    NamedTask task;
    std::u16string_view error;
  };
  const Case cases[] = {
      {unknownAction, u"Task 'Weekend': Invalid value for 'Action'"},
      {eighthDay, u"Task 'Weekend': Invalid value for 'Days'"},
      {noMoment, u"Task 'Weekend': Invalid date and time for 'LastTime'"},
      {Named(u""), u"Task '': Not a task's name"},
      {Named(u"Week\nend"), u"Task 'Week\nend': Not a task's name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.error));
    EXPECT_EQ(Outcome([&] { Save(c.task); }), c.error);
  }
  // The checks must come before the key is opened for writing, because opening it that way can
  // create it even when no value follows.
  EXPECT_FALSE(store->KeyExists(NamedTasksPath));
}

// A later build's task is not read, replaced or removed, and counts
// against the sixteen.
TEST_F(NamedTaskStorageTest, ALaterBuildsTaskStaysAsItIs) {
  Bytes later = EncodeNamedTask(Named(u"Later"));
  // The value starts with its version, low byte first, so this turns it into version 2.
  later[0] = 2;
  // The extra byte makes the size differ from this version's. The version must therefore be looked
  // at before the size, or reading would report an invalid size instead of passing over the task
  // in silence.
  later.push_back(0x55);
  store->Put(NamedTasksPath, u"Later", RegistryType::Binary, later);
  Save(Named(u"Mine"));

  EXPECT_EQ(NamesOf(Read().tasks), std::vector<std::u16string>{u"Mine"});
  EXPECT_TRUE(Read().errors.empty());
  // The name differs only in case, so this would replace the later task; it is refused with an
  // error, whereas the removals below pass over it without one.
  EXPECT_EQ(Outcome([&] { Save(Named(u"later")); }), u"Task 'later': Stored by a later version");
  DeleteNamedTask(store->registry(), u"Later");
  DeleteAllNamedTasks(store->registry());
  EXPECT_EQ(store->ValueNames(NamedTasksPath), std::vector<std::u16string>{u"Later"});
  EXPECT_EQ(store->Get(NamedTasksPath, u"Later")->data, later);

  // Fifteen and the later build's one make sixteen, so the next is refused even though Read()
  // would list only fifteen.
  for (int i = 1; i <= 15; ++i) Save(Named(u"Task " + FromUtf8(std::to_string(i))));
  EXPECT_EQ(Outcome([&] { Save(Named(u"Task 16")); }), u"Task 'Task 16': No more than 16 tasks can be kept");
}

// Removal must look before it opens the key for writing, or a mere clean-up would leave an empty
// key behind.
TEST_F(NamedTaskStorageTest, RemovingWhatIsNotThereCreatesNoKey) {
  DeleteNamedTask(store->registry(), u"Weekend");
  DeleteAllNamedTasks(store->registry());
  EXPECT_TRUE(Read().tasks.empty());
  EXPECT_FALSE(store->KeyExists(NamedTasksPath));
}

// The one task's values, exactly as stored.
std::vector<std::pair<std::u16string, std::optional<RegistryValue>>> TheOneTask(StoreUnderTest& store) {
  std::vector<std::pair<std::u16string, std::optional<RegistryValue>>> values;
  auto names = store.ValueNames(TaskKeyPath);
  // Sorted, so that two snapshots are equal exactly when names, types and data are.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) values.emplace_back(name, store.Get(TaskKeyPath, name));
  return values;
}

// No named task's write touches the one task's values, and a copy that
// knows only those reads them as before: with named tasks alone, it arms
// nothing.
TEST_F(NamedTaskStorageTest, TheOneTaskIsUntouchedAndOlderCopiesReadItAlone) {
  // The steps build on each other: the third replaces the first's task under another case, the
  // fourth and fifth remove, and the last leaves a named task in place. The list runs twice, first
  // without the one task and then beside it.
  const std::function<void()> changes[] = {
      [&] { Save(Named(u"Weekend")); },
      [&] { Save(Named(u"Daily", actShutdown, AllWeekDays)); },
      [&] { Save(Named(u"weekend", actReboot, 0)); },
      [&] { DeleteNamedTask(store->registry(), u"Daily"); },
      [&] { DeleteAllNamedTasks(store->registry()); },
      [&] { Save(Named(u"Daily", actShutdown, AllWeekDays)); },
  };

  for (const auto& change : changes) change();
  EXPECT_TRUE(store->ValueNames(TaskKeyPath).empty());
  TShutData alone;
  // With no values stored, loading must leave a disarmed task described like a newly made one.
  alone.LoadSetting(store->registry());
  EXPECT_FALSE(alone.Enabed);
  EXPECT_EQ(alone.Described(), TShutData().Described());

  Clean();
  TShutData one;
  one.task = {.trigger = TriggerKind::NobodyThere, .minutes = 20, .action = actSleep, .days = Workdays};
  one.LastTime = Due;
  one.SaveSetting(store->registry(), FixedWindowsVersion(6));
  // Taken before the named tasks change; each step below is compared with this, so the step that
  // first disturbs a value is the one reported.
  const auto before = TheOneTask(*store);
  ASSERT_EQ(before.size(), 4u);  // the three and Details
  TShutData loadedBefore;
  loadedBefore.LoadSetting(store->registry());

  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(testing::Message() << "change " << i);
    changes[i]();
    EXPECT_EQ(TheOneTask(*store), before);
    TShutData loaded;
    loaded.LoadSetting(store->registry());
    EXPECT_EQ(loaded.Enabed, loadedBefore.Enabed);
    EXPECT_EQ(loaded.Described(), loadedBefore.Described());
  }
  // Makes sure the comparisons above were between armed tasks; two that both failed to load would
  // have matched as well.
  EXPECT_TRUE(loadedBefore.Enabed);
}

}  // namespace
