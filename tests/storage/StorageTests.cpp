// The registry rules and the task's storage, run against each store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "StoreUnderTest.h"
#include "Sundrevel_data.h"
#include "TaskStore.h"
#include "Utf.h"
#include "fakes/FakePlatform.h"

namespace {

using namespace std::string_view_literals;

// Checks typed registry reads and writes, then how a task is loaded from and stored in its
// registry record. Tests plant raw values through the store, act through RegistryKey, TShutData or
// TaskStore, and compare the raw values or the loaded fields afterwards. Expected failures are
// compared as text, with empty text standing for success where an action has nothing to return.
// Both keys are removed around each test, but cases within one test share a key unless the loop
// clears it.
constexpr std::u16string_view TestKey = u"Software\\SundrevelTests\\Values";

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }

  // Runs before a test as well as after it, so values left by a run that was cut short cannot
  // reach the next one.
  void Clean() {
    store->RemoveKey(TestKey);
    store->RemoveKey(TaskKeyPath);
  }

  std::unique_ptr<StoreUnderTest> store = MakeStoreUnderTest();
};

// What an action gave, as text: the error's text when it failed.
template <typename Action>
std::u16string Outcome(Action action) {
  // Only RegistryError becomes text. Another exception passes through and fails the test, so it
  // cannot be mistaken for an expected error.
  try {
    return action();
  } catch (const RegistryError& error) {
    return error.Text();
  }
}

// Two digits for each byte, high half first: 0x07 gives 07 and 0xff gives ff, so a leading zero is
// not lost.
std::u16string Hex(const std::array<std::uint8_t, 8>& bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::u16string text;
  for (const auto byte : bytes) {
    text += Digits[byte >> 4];
    text += Digits[byte & 15];
  }
  return text;
}

enum class ReadAs { Dword, Binary8, Text };

// The value is read under the fixed name V, the name that the expected error texts carry.
std::u16string Read(const RegistryKey& key, ReadAs kind) {
  switch (kind) {
    case ReadAs::Dword: return FromUtf8(std::to_string(key.ReadDword(u"V")));
    case ReadAs::Binary8: return Hex(key.ReadBinary8(u"V"));
    case ReadAs::Text: return key.ReadText(u"V");
  }
  return {};
}

// Type is judged before size: four Dword bytes read as Binary8 are wrong in both, and the type is
// reported. Size must match exactly, so both 7 and 9 bytes fail for Binary8. Text is more lenient:
// it ends at the first null, so ab, null, cd reads as ab, and a value without data reads as empty
// text even when its type is Dword.
TEST_F(StorageTest, ValuesAreReadOnlyWithTheirTypeAndSize) {
  constexpr auto BadType = u"Invalid data type for 'V'"sv;
  constexpr auto BadSize = u"Invalid data size for 'V'"sv;
  struct Case {
    ReadAs kind;
    std::uint32_t type;
    Bytes data;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {ReadAs::Dword, RegistryType::Dword, DwordBytes(7), u"7"},
      {ReadAs::Dword, RegistryType::Dword, DwordBytes(0xFFFFFFFF), u"4294967295"},
      {ReadAs::Dword, RegistryType::Dword, {7, 0, 0, 0, 0}, BadSize},
      {ReadAs::Dword, RegistryType::Dword, {7, 0}, BadSize},
      {ReadAs::Dword, RegistryType::Binary, DwordBytes(7), BadType},
      {ReadAs::Dword, RegistryType::String, TextBytes(u"7"), BadType},
      {ReadAs::Binary8, RegistryType::Binary, {1, 2, 3, 4, 5, 6, 7, 0xff}, u"01020304050607ff"},
      {ReadAs::Binary8, RegistryType::Binary, {1, 2, 3, 4, 5, 6, 7}, BadSize},
      {ReadAs::Binary8, RegistryType::Binary, {1, 2, 3, 4, 5, 6, 7, 8, 9}, BadSize},
      {ReadAs::Binary8, RegistryType::Dword, DwordBytes(7), BadType},
      {ReadAs::Text, RegistryType::String, TextBytes(u"\"C:\\程序\\a.exe\""), u"\"C:\\程序\\a.exe\""},
      {ReadAs::Text, RegistryType::ExpandString, TextBytes(u"%WINDIR%\\a"), u"%WINDIR%\\a"},
      {ReadAs::Text, RegistryType::String, TextBytes(u"ab\0cd"sv), u"ab"},
      {ReadAs::Text, RegistryType::String, TextBytes(u"ab", false), u"ab"},
      {ReadAs::Text, RegistryType::String, {}, u""},
      {ReadAs::Text, RegistryType::Dword, {}, u""},
      {ReadAs::Text, RegistryType::Dword, DwordBytes(1), BadType},
      {ReadAs::Text, 7 /* REG_MULTI_SZ */, TextBytes(u"a"), BadType},
  };
  for (const auto& c : cases) {
    // The cases have no names, so the trace gives the index, counted from 0; it works because c
    // refers to the array element itself and is not a copy.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // Each case overwrites the same value, so the key needs no clearing in between.
    store->Put(TestKey, u"V", c.type, c.data);
    const auto key = store->registry().OpenForReading(TestKey);
    EXPECT_TRUE(key->HasValue(u"V"));
    EXPECT_EQ(Outcome([&] { return Read(*key, c.kind); }), c.expected);
  }
}

TEST_F(StorageTest, AnAbsentValueCannotBeRead) {
  // Another value makes the key exist, so the failure below comes from the missing value and not
  // from a missing key.
  store->Put(TestKey, u"Other", RegistryType::Dword, DwordBytes(1));
  const auto key = store->registry().OpenForReading(TestKey);
  EXPECT_FALSE(key->HasValue(u"V"));
  EXPECT_EQ(Outcome([&] { return Read(*key, ReadAs::Dword); }), u"Failed to get data for 'V'");
}

// The raw bytes are compared, not what a read gives back, so a matching mistake in reading and
// writing could not hide.
TEST_F(StorageTest, WritesStoreTypeAndExactBytes) {
  const auto key = store->registry().OpenForWriting(TestKey, RegistryAccess::AllAccess);
  key->WriteDword(u"D", 0x01020304);
  key->WriteBinary(u"B", Bytes{9, 8, 7});
  key->WriteDword(u"T", 1);
  key->WriteText(u"T", u"\"C:\\程序\\a.exe\"");  // replaces a value of another type

  EXPECT_EQ(store->Get(TestKey, u"D")->type, RegistryType::Dword);
  // Lowest byte first: 0x01020304 is stored as 4, 3, 2, 1.
  EXPECT_EQ(store->Get(TestKey, u"D")->data, Bytes({4, 3, 2, 1}));
  EXPECT_EQ(store->Get(TestKey, u"B")->type, RegistryType::Binary);
  EXPECT_EQ(store->Get(TestKey, u"B")->data, Bytes({9, 8, 7}));
  EXPECT_EQ(store->Get(TestKey, u"T")->type, RegistryType::String);
  EXPECT_EQ(store->Get(TestKey, u"T")->data, TextBytes(u"\"C:\\程序\\a.exe\""));
  // The text has 13 UTF-16 units, quotes included; with the closing null that makes 14 units of 2
  // bytes, 28 in all.
  EXPECT_EQ(store->Get(TestKey, u"T")->data.size(), 2u * (13 + 1));
}

TEST_F(StorageTest, AKeyThatIsNotOpenForWritingTakesNoWrites) {
  {
    // Opening an absent key for reading still gives a key object; the failure comes only when
    // something is written through it. The block lets go of that object before the key's existence
    // is checked.
    const auto absent = store->registry().OpenForReading(TestKey);
    EXPECT_EQ(Outcome([&] { absent->WriteDword(u"V", 1); return u""; }),
              u"Failed to set data for 'V'");
  }
  EXPECT_FALSE(store->KeyExists(TestKey));  // reading creates nothing

  store->Put(TestKey, u"V", RegistryType::Dword, DwordBytes(1));
  const auto readOnly = store->registry().OpenForReading(TestKey);
  EXPECT_EQ(Outcome([&] { readOnly->WriteText(u"V", u"x"); return u""; }),
            u"Failed to set data for 'V'");
  // Unlike a write, a delete through a read-only key raises no error; it just leaves the value in
  // place.
  readOnly->DeleteValue(u"V");
  EXPECT_EQ(store->Get(TestKey, u"V")->data, DwordBytes(1));
}

TEST_F(StorageTest, DeleteRemovesAValueAndIgnoresAnAbsentOne) {
  store->Put(TestKey, u"V", RegistryType::String, TextBytes(u"x"));
  const auto key = store->registry().OpenForWriting(TestKey, RegistryAccess::AllAccess);
  key->DeleteValue(u"V");
  key->DeleteValue(u"V");
  EXPECT_FALSE(key->HasValue(u"V"));
}

// ---- the task record ----

const TDateTime Due = 46371.0 + 22.0 / 24.0;  // 2026-12-15 22:00

// One raw value to plant in the task's key, or to expect there afterwards.
struct Stored {
  std::u16string_view name;
  std::uint32_t type;
  Bytes data;
};

Stored EveryDayDword(std::uint32_t value) { return {u"EveryDay", RegistryType::Dword, DwordBytes(value)}; }
Stored LastTimeDouble(double value) { return {u"LastTime", RegistryType::Binary, DoubleBytes(value)}; }
Stored ActionDword(std::uint32_t value) { return {u"Action", RegistryType::Dword, DwordBytes(value)}; }

// The values are read in the order EveryDay, LastTime, Action, and the first bad one ends the
// load. What was read before it stays: a bad LastTime leaves everyDay true but action 0, although
// 3 is stored. A bad Action leaves the moment Due in place. The task is armed only when all three
// values are there and readable and EveryDay is not zero.
TEST_F(StorageTest, LoadingArmsOnlyACompleteEveryDayTask) {
  // NaN and infinity fill eight bytes of the right type, so they pass the type and size checks and
  // must be refused for their value.
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<Stored> stored;
    bool enabed, everyDay;
    TDateTime lastTime;
    std::int32_t action;
    std::u16string_view error;
  };
  const Case cases[] = {
      {"no key", {}, false, false, 0.0, 0, u""},
      {"every day, complete", {EveryDayDword(1), LastTimeDouble(Due), ActionDword(2)}, true, true, Due, 2, u""},
      {"today only", {EveryDayDword(0), LastTimeDouble(Due), ActionDword(2)}, false, false, Due, 2, u""},
      {"no action", {EveryDayDword(1), LastTimeDouble(Due)}, false, true, Due, 0, u""},
      {"no moment", {EveryDayDword(1), ActionDword(3)}, false, true, 0.0, 3, u""},
      {"no day choice", {LastTimeDouble(Due), ActionDword(3)}, false, false, Due, 3, u""},
      {"any non-zero is true", {EveryDayDword(7), LastTimeDouble(Due), ActionDword(1)}, true, true, Due, 1, u""},
      {"unknown action kept", {EveryDayDword(1), LastTimeDouble(Due), ActionDword(7)}, true, true, Due, 7, u""},
      {"negative action kept", {EveryDayDword(1), LastTimeDouble(Due), ActionDword(0xFFFFFFFF)}, true, true, Due, -1, u""},
      {"moment as a number",
       {EveryDayDword(1), {u"LastTime", RegistryType::Dword, DwordBytes(5)}, ActionDword(3)},
       false, true, 0.0, 0, u"Invalid data type for 'LastTime'"},
      {"moment of 7 bytes",
       {EveryDayDword(1), {u"LastTime", RegistryType::Binary, Bytes(7, 0)}, ActionDword(3)},
       false, true, 0.0, 0, u"Invalid data size for 'LastTime'"},
      {"moment not a number", {EveryDayDword(1), LastTimeDouble(NaN), ActionDword(3)},
       false, true, 0.0, 0, u"Invalid date and time for 'LastTime'"},
      {"moment infinite", {EveryDayDword(1), LastTimeDouble(-Infinity), ActionDword(3)},
       false, true, 0.0, 0, u"Invalid date and time for 'LastTime'"},
      {"day choice as text", {{u"EveryDay", RegistryType::String, TextBytes(u"1")}, LastTimeDouble(Due)},
       false, false, 0.0, 0, u"Invalid data type for 'EveryDay'"},
      {"day choice of 8 bytes", {{u"EveryDay", RegistryType::Dword, Bytes(8, 1)}},
       false, false, 0.0, 0, u"Invalid data size for 'EveryDay'"},
      {"action as bytes",
       {EveryDayDword(1), LastTimeDouble(Due), {u"Action", RegistryType::Binary, DwordBytes(2)}},
       false, true, Due, 0, u"Invalid data type for 'Action'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store->RemoveKey(TaskKeyPath);
    for (const auto& value : c.stored) store->Put(TaskKeyPath, value.name, value.type, value.data);

    // A new task for each case, since a load that fails partway leaves some fields untouched and
    // old contents would show through.
    TShutData task;
    EXPECT_EQ(Outcome([&] { task.LoadSetting(store->registry()); return u""; }), c.error);
    EXPECT_EQ(task.Enabed, c.enabed);
    EXPECT_EQ(task.EveryDay(), c.everyDay);
    // Compared exactly, with no tolerance: the double is stored as its own bytes and must not
    // change on the way.
    EXPECT_EQ(task.LastTime, c.lastTime);
    EXPECT_EQ(task.Action(), c.action);
  }
}

// Names are sorted before comparing, so the tests do not depend on the order in which a store
// lists them. The list is taken by value and the caller's stays as it was.
std::vector<std::u16string> Sorted(std::vector<std::u16string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Records of earlier builds kept a task's extras as values of their own
// beside the three, with EveryDay 0; they come back until the next store
// writes the task in its present form.
TEST_F(StorageTest, AnEarlierBuildsRecordComesBackUntilTheNextStore) {
  // Replaces the whole record with the given values, loads it into the task, and gives the error's
  // text, or empty text when it loaded.
  const auto load = [&](std::vector<Stored> values, TShutData& task) {
    store->RemoveKey(TaskKeyPath);
    for (const auto& value : values) store->Put(TaskKeyPath, value.name, value.type, value.data);
    return Outcome([&] { task.LoadSetting(store->registry()); return u""; });
  };
  // EveryDay is 0 here, so these three alone would not arm the task. Where a case below ends up
  // armed, the one added value did it.
  const std::vector<Stored> three{EveryDayDword(0), LastTimeDouble(Due), ActionDword(0)};
  struct Case {
    const char* what;
    Stored value;
    std::u16string_view error;
    bool enabed;
  };
  // Days is a set of bits, one for each day: 31 is the five workdays, 64 is Sunday, and 128 would
  // be an eighth day. No bits at all is refused too. IdleMinutes runs from 5 to 360, and 4 and 361
  // test both edges. A usual time or a choice of days arms the task; quiet minutes on their own do
  // not. Due - 0.25 is six hours before Due, that is 16:00.
  const Case cases[] = {
      {"postponed", {u"UsualTime", RegistryType::Binary, DoubleBytes(Due - 0.25)}, u"", true},
      {"workdays", {u"Days", RegistryType::Dword, DwordBytes(31)}, u"", true},
      {"Sunday alone", {u"Days", RegistryType::Dword, DwordBytes(64)}, u"", true},
      {"five quiet minutes, today", {u"IdleMinutes", RegistryType::Dword, DwordBytes(5)}, u"", false},
      {"six hours", {u"IdleMinutes", RegistryType::Dword, DwordBytes(360)}, u"", false},
      {"no day", {u"Days", RegistryType::Dword, DwordBytes(0)}, u"Invalid value for 'Days'", false},
      {"an eighth day", {u"Days", RegistryType::Dword, DwordBytes(128)}, u"Invalid value for 'Days'", false},
      {"days as text", {u"Days", RegistryType::String, TextBytes(u"31")}, u"Invalid data type for 'Days'", false},
      {"four minutes", {u"IdleMinutes", RegistryType::Dword, DwordBytes(4)}, u"Invalid value for 'IdleMinutes'",
       false},
      {"361 minutes", {u"IdleMinutes", RegistryType::Dword, DwordBytes(361)}, u"Invalid value for 'IdleMinutes'",
       false},
      {"a moment as a number", {u"UsualTime", RegistryType::Dword, DwordBytes(5)},
       u"Invalid data type for 'UsualTime'", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto values = three;
    values.push_back(c.value);
    TShutData task;
    EXPECT_EQ(load(values, task), c.error);
    EXPECT_EQ(task.Enabed, c.enabed);
    EXPECT_EQ(task.Action(), 0);
  }

  // Such values beside EveryDay 1 are left over from before an older copy
  // stored its every-day task: they do not count.
  TShutData task;
  EXPECT_EQ(load({EveryDayDword(1), LastTimeDouble(Due), ActionDword(0),
                  {u"IdleMinutes", RegistryType::Dword, DwordBytes(30)}},
                 task),
            u"");
  // The 30 quiet minutes were passed over: the trigger is still the clock.
  EXPECT_EQ(task.task.trigger, TriggerKind::ClockTime);
  EXPECT_TRUE(task.Enabed);

  // Stored again: the details in their place, the old values gone.
  load({EveryDayDword(0), LastTimeDouble(Due), ActionDword(2), {u"Days", RegistryType::Dword, DwordBytes(21)},
        {u"IdleMinutes", RegistryType::Dword, DwordBytes(45)}},
       task);
  // 21 is 16 + 4 + 1, three of the five workday bits, so the set must come through bit by bit and
  // not as a plain yes or no.
  EXPECT_EQ(task.task.days, 21u);
  EXPECT_EQ(task.task.trigger, TriggerKind::NobodyThere);
  EXPECT_EQ(task.task.minutes, 45);
  task.SaveSetting(store->registry(), FixedWindowsVersion(6));
  // Storing has to delete Days and IdleMinutes as well as write Details; otherwise the old values
  // would remain beside the new form.
  EXPECT_EQ(Sorted(store->ValueNames(TaskKeyPath)),
            (std::vector<std::u16string>{u"Action", u"Details", u"EveryDay", u"LastTime"}));
  TShutData again;
  again.LoadSetting(store->registry());
  // The description stands in for comparing field by field: a task loaded from the new form must
  // describe itself just as the one loaded from the old form did.
  EXPECT_EQ(again.Described(), task.Described());
}

// The details hold what the three values cannot say; they go where those
// say it all.
TEST_F(StorageTest, DetailsAreStoredOnlyWhereTheThreeValuesDoNotSayItAll) {
  struct Case {
    const char* what;
    // Changes a task that already has its moment and action, so each case states only what sets it
    // apart.
    std::function<void(TShutData&)> make;
    bool details;
    std::uint32_t everyDay;
  };
  // EveryDay is 1 only for a plain clock task on all seven days. Any case with details stores 0,
  // even a quiet spell on every day, and the details carry the rest. The last case repeats the
  // second on purpose: it follows one that stored details, and these must be gone again.
  const Case cases[] = {
      {"today", [](TShutData&) {}, false, 0},
      {"every day", [](TShutData& t) { t.task.days = AllWeekDays; }, false, 1},
      {"workdays", [](TShutData& t) { t.task.days = AllWeekDays; t.task.days = Workdays; }, true, 0},
      {"postponed", [](TShutData& t) { t.task.days = AllWeekDays; t.UsualTime = Due - 0.25; }, true, 0},
      {"a quiet spell, today", [](TShutData& t) { t.task.trigger = TriggerKind::NobodyThere; t.task.minutes = 30; }, true, 0},
      {"a quiet spell, every day", [](TShutData& t) { t.task.days = AllWeekDays; t.task.trigger = TriggerKind::NobodyThere; t.task.minutes = 30; }, true, 0},
      {"every day again", [](TShutData& t) { t.task.days = AllWeekDays; }, false, 1},
  };
  // The key is not cleared between cases, so each store meets the record of the one before and
  // must remove details that no longer apply.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TShutData task;
    task.LastTime = Due;
    task.task.action = actSleep;
    c.make(task);
    task.SaveSetting(store->registry(), FixedWindowsVersion(6));
    EXPECT_EQ(store->Get(TaskKeyPath, u"Details").has_value(), c.details);
    EXPECT_EQ(store->Get(TaskKeyPath, u"EveryDay")->data, DwordBytes(c.everyDay));
    // Loading into a new task shows that the stored values are enough on their own, with or
    // without details.
    TShutData loaded;
    loaded.LoadSetting(store->registry());
    EXPECT_EQ(loaded.Described(), task.Described());
  }
}

TEST_F(StorageTest, StoringWritesTheThreeValuesInTheirTypes) {
  const FixedWindowsVersion vista(6);
  TShutData never;
  // A task that was never set still writes all three values, as zeros of the right type and size.
  never.SaveSetting(store->registry(), vista);
  EXPECT_EQ(Sorted(store->ValueNames(TaskKeyPath)), (std::vector<std::u16string>{u"Action", u"EveryDay", u"LastTime"}));
  EXPECT_EQ(store->Get(TaskKeyPath, u"EveryDay")->type, RegistryType::Dword);
  EXPECT_EQ(store->Get(TaskKeyPath, u"EveryDay")->data, DwordBytes(0));
  EXPECT_EQ(store->Get(TaskKeyPath, u"LastTime")->type, RegistryType::Binary);
  // The moment 0.0 as a double is eight zero bytes.
  EXPECT_EQ(store->Get(TaskKeyPath, u"LastTime")->data, Bytes(8, 0));
  EXPECT_EQ(store->Get(TaskKeyPath, u"Action")->type, RegistryType::Dword);
  EXPECT_EQ(store->Get(TaskKeyPath, u"Action")->data, DwordBytes(0));

  TShutData armed;
  armed.Enabed = true;
  armed.task.days = AllWeekDays;
  armed.LastTime = Due;
  armed.task.action = -1;
  // Written over the first record without clearing it, so the values are replaced in place and
  // their number stays three.
  armed.SaveSetting(store->registry(), vista);
  EXPECT_EQ(store->ValueNames(TaskKeyPath).size(), 3u);
  EXPECT_EQ(store->Get(TaskKeyPath, u"EveryDay")->data, DwordBytes(1));
  EXPECT_EQ(store->Get(TaskKeyPath, u"LastTime")->data, DoubleBytes(Due));
  // The action is signed, but stored as a Dword: -1 becomes 0xFFFFFFFF, which loading turns back
  // into -1.
  EXPECT_EQ(store->Get(TaskKeyPath, u"Action")->data, DwordBytes(0xFFFFFFFF));
}

// EveryDay comes back as 1 although 7 was stored, since any non-zero number is read as true and
// true is written as 1. The unknown action 7 is kept as it is, also when storing with Windows
// version 5 instead of 6.
TEST_F(StorageTest, ARecordComesBackAsItWasStored) {
  store->Put(TaskKeyPath, u"EveryDay", RegistryType::Dword, DwordBytes(7));
  store->Put(TaskKeyPath, u"LastTime", RegistryType::Binary, DoubleBytes(Due));
  store->Put(TaskKeyPath, u"Action", RegistryType::Dword, DwordBytes(7));
  TShutData task;
  task.LoadSetting(store->registry());
  task.SaveSetting(store->registry(), FixedWindowsVersion(5));

  EXPECT_EQ(store->Get(TaskKeyPath, u"EveryDay")->data, DwordBytes(1));
  EXPECT_EQ(store->Get(TaskKeyPath, u"LastTime")->data, DoubleBytes(Due));
  EXPECT_EQ(store->Get(TaskKeyPath, u"Action")->data, DwordBytes(7));
}

// What the store at exit leaves: only values this copy loaded or stored,
// and nothing over a task stored by someone else since.
TEST_F(StorageTest, TheStoreAtExitNeverMakesARecordWorse) {
  const FixedWindowsVersion vista(6);
  using Values = std::vector<Stored>;
  // Each case goes through the same steps: plant the values of before, load, let meanwhile happen,
  // store at exit, then compare with after.
  struct Case {
    const char* what;
    Values before;
    // May be empty, for a copy that loads and exits with nothing in between.
    std::function<void(TShutData&, TaskStore&)> meanwhile;
    Values after;  // the stored values, sorted by name
  };
  // These lists, and each after list below, are in order of name: Action, EveryDay, LastTime. The
  // comparison at the end goes by position and relies on it.
  const Values whole{ActionDword(2), EveryDayDword(1), LastTimeDouble(Due)};
  // Differs from whole in action and in moment, which is half a day later, so a store at exit that
  // overwrote it would show in either value.
  const Values other{ActionDword(1), EveryDayDword(1), LastTimeDouble(Due + 0.5)};
  // Writes straight into the store, past taskStore, as another copy would. It uses neither
  // argument; they are there so that it fits meanwhile.
  const auto storedByOther = [&](TShutData&, TaskStore&) {
    for (const auto& value : other) store->Put(TaskKeyPath, value.name, value.type, value.data);
  };
  // A value missing at load stays missing at exit, so an incomplete record is not filled up with
  // zeros. Once the task has been saved through taskStore, all three values count as this copy's
  // own. In the two cases of another's task, the record no longer matches what this copy loaded or
  // stored, and it is left alone.
  const Case cases[] = {
      {"nothing stored, nothing set", {}, {}, {}},
      {"no moment stays without one", {EveryDayDword(1), ActionDword(1)}, {}, {ActionDword(1), EveryDayDword(1)}},
      {"no action stays without one", {EveryDayDword(1), LastTimeDouble(Due)}, {},
       {EveryDayDword(1), LastTimeDouble(Due)}},
      {"a whole record moved on is written", whole,
       [](TShutData& task, TaskStore&) { task.LastTime = Due + 1; },
       {ActionDword(2), EveryDayDword(1), LastTimeDouble(Due + 1)}},
      {"a task the user armed is whole", {},
       [](TShutData& task, TaskStore& taskStore) { task.task.days = AllWeekDays; task.LastTime = Due; taskStore.Save(task); },
       {ActionDword(0), EveryDayDword(1), LastTimeDouble(Due)}},
      {"another's task since loading stays", whole, storedByOther, other},
      {"another's task since storing stays", {},
       [&](TShutData& task, TaskStore& taskStore) { taskStore.Save(task); storedByOther(task, taskStore); }, other},
      {"a value that could not be read stays", {EveryDayDword(1), {u"LastTime", RegistryType::String, TextBytes(u"x")}},
       {}, {EveryDayDword(1), {u"LastTime", RegistryType::String, TextBytes(u"x")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store->RemoveKey(TaskKeyPath);
    for (const auto& value : c.before) store->Put(TaskKeyPath, value.name, value.type, value.data);

    TShutData task;
    TaskStore taskStore(store->registry(), vista);
    // The unreadable LastTime makes Load throw. The case goes on regardless, because the store at
    // exit must leave that value alone even after a failed load.
    try {
      taskStore.Load(task);
    } catch (const RegistryError&) {
    }
    if (c.meanwhile) c.meanwhile(task, taskStore);
    taskStore.SaveAtExit(task);

    const auto names = Sorted(store->ValueNames(TaskKeyPath));
    // Stops the test here if the counts differ, since the loop uses one index for both lists and
    // could run past the end of after.
    ASSERT_EQ(names.size(), c.after.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(names[i], c.after[i].name);
      EXPECT_EQ(store->Get(TaskKeyPath, names[i])->data, c.after[i].data);
    }
  }
}

}  // namespace
