// A named task's value: its form, what comes back, and what is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NamedTasks.h"
#include "StoredRecord.h"
#include "TaskActions.h"
#include "Utf.h"
#include "fakes/Bytes.h"
#include "fakes/MemoryRegistry.h"

namespace {

using namespace std::string_view_literals;

const TDateTime Due = 46371.0 + 22.0 / 24.0;  // 2026-12-15 22:00
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

// The value as the header lays it out, field by field.
struct Fields {
  // State is a set of bits, 1 for on and 2 for armed, so 3 is both. The defaults form a valid
  // value: a clock time on workdays (31 is the five lowest day bits) with the action sleep. NaN as
  // the usual time stands for none.
  std::uint32_t version = 1, state = 3, order = 7, trigger = 0, minutes = 0, days = 31, action = 2;
  double lastTime = Due, usualTime = NaN;

  Bytes Value() const {
    Bytes bytes;
    // The order of this list is the order of the bytes: seven numbers of 4 bytes, then two doubles
    // of 8, 44 bytes in all. Reordering it changes the layout the tests hold the encoder to.
    for (const std::uint32_t n : {version, state, order, trigger, minutes, days, action}) {
      const Bytes b = DwordBytes(n);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    for (const double d : {lastTime, usualTime}) {
      const Bytes b = DoubleBytes(d);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
  }
};

RegistryValue Binary(Bytes bytes) { return {RegistryType::Binary, std::move(bytes)}; }

// What decoding gives, as text: the error's when it fails.
std::u16string DecodeOutcome(const RegistryValue& value) {
  try {
    // Decoding has three outcomes: a task, an empty result for a value of a later version, and an
    // error for one that is malformed.
    return DecodeNamedTask(u"Weekend", value) ? u"read" : u"later";
  } catch (const NamedTaskError& error) {
    // Checked here so that each refused value also proves that the error carries the task's name.
    EXPECT_EQ(error.Name(), u"Weekend");
    return error.Text();
  }
}

// A task with everything but the trigger settled. The order of 4 is not zero, so a round trip that
// lost it would show.
NamedTask Named(Task task, std::optional<TDateTime> usual = std::nullopt, bool armed = true) {
  return {.name = u"Weekend", .on = true, .armed = armed, .order = 4, .scheduled = {task, Due, usual}};
}

TEST(NamedTasksTest, TheValueIsLaidOutAsDocumented) {
  const Fields fields;
  NamedTask task = Named({.trigger = TriggerKind::ClockTime, .action = actSleep, .days = Workdays});
  // Matches the order in Fields, whose other defaults already describe this task.
  task.order = 7;
  EXPECT_EQ(EncodeNamedTask(task), fields.Value());

  Fields quiet;
  // Named leaves the task armed, yet the state must be written as 0: the value 2, armed but off,
  // is refused on reading.
  quiet.state = 0, quiet.order = 0, quiet.trigger = 2, quiet.minutes = 45, quiet.days = 127, quiet.action = 4;
  quiet.usualTime = Due - 0.25;
  NamedTask off = Named({.trigger = TriggerKind::QuietComputer, .minutes = 45, .action = actHibernate,
                         .days = AllWeekDays},
                        Due - 0.25);
  off.on = false;  // an off task is never armed
  off.order = 0;
  EXPECT_EQ(EncodeNamedTask(off), quiet.Value());
}

// Each trigger comes back in its record form; one that lasts for this run
// only comes back a clock time of today, not armed.
TEST(NamedTasksTest, EveryTriggerComesBackInItsRecordForm) {
  struct Case {
    const char* what;
    NamedTask stored;
    Task back;
    std::optional<TDateTime> usualBack;
    bool armedBack;
  };
  const AwaitedProgram setup{u"setup.exe", 1234};
  // Minutes from now become a clock time with the due moment kept and the minutes back at 0. A
  // program's end or a window's close also loses its days, its program or window, and its armed
  // state; left armed, it would come back as a live clock-time task.
  const Case cases[] = {
      {"a clock time today", Named({.trigger = TriggerKind::ClockTime, .action = actShutdown}),
       {.trigger = TriggerKind::ClockTime, .action = actShutdown}, std::nullopt, true},
      {"a clock time on workdays, postponed",
       Named({.trigger = TriggerKind::ClockTime, .action = actReboot, .days = Workdays}, Due - 0.5),
       {.trigger = TriggerKind::ClockTime, .action = actReboot, .days = Workdays}, Due - 0.5, true},
      {"minutes from now: the clock time they come to",
       Named({.trigger = TriggerKind::Minutes, .minutes = 90, .action = actSleep, .days = 64}),
       {.trigger = TriggerKind::ClockTime, .action = actSleep, .days = 64}, std::nullopt, true},
      {"nobody there every day", Named({.trigger = TriggerKind::NobodyThere, .minutes = 5, .action = actLock,
                                        .days = AllWeekDays}),
       {.trigger = TriggerKind::NobodyThere, .minutes = 5, .action = actLock, .days = AllWeekDays}, std::nullopt,
       true},
      {"a quiet computer today", Named({.trigger = TriggerKind::QuietComputer, .minutes = 360, .action = actLogOff}),
       {.trigger = TriggerKind::QuietComputer, .minutes = 360, .action = actLogOff}, std::nullopt, true},
      {"a program's end", Named({.trigger = TriggerKind::ProgramEnd, .action = actMonitorOff, .program = setup}),
       {.trigger = TriggerKind::ClockTime, .action = actMonitorOff}, std::nullopt, false},
      {"a window's close",
       Named({.trigger = TriggerKind::WindowClose, .action = actHibernate, .days = Workdays, .window = u"复制"}),
       {.trigger = TriggerKind::ClockTime, .action = actHibernate}, std::nullopt, false},
      {"a usual moment without days is not kept",
       Named({.trigger = TriggerKind::ClockTime, .action = actShutdown}, Due - 0.5),
       {.trigger = TriggerKind::ClockTime, .action = actShutdown}, std::nullopt, true},
      {"not armed", Named({.trigger = TriggerKind::NobodyThere, .minutes = 30, .action = actSleep}, {}, false),
       {.trigger = TriggerKind::NobodyThere, .minutes = 30, .action = actSleep}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto back = DecodeNamedTask(u"Weekend", Binary(EncodeNamedTask(c.stored)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, u"Weekend");
    EXPECT_TRUE(back->on);
    EXPECT_EQ(back->armed, c.armedBack);
    EXPECT_EQ(back->order, 4u);
    // The due moment is the same in each case, since no change of trigger may move it.
    EXPECT_EQ(back->scheduled, (ScheduledTask{c.back, Due, c.usualBack}));
    // RecordForm must predict what writing and reading back gives, so a task in memory can be
    // compared with its stored one. It covers only the schedule, which is why the armed state is
    // checked apart.
    EXPECT_EQ(back->scheduled, RecordForm(c.stored.scheduled));
  }
}

TEST(NamedTasksTest, AValueNotInTheFormIsAnErrorNamingTheTaskAndTheField) {
  // Starts from a valid value and changes only what a case names, so a refusal can come from
  // nothing else.
  const auto with = [](auto change) {
    Fields fields;
    change(fields);
    return Binary(fields.Value());
  };
  struct Case {
    const char* what;
    RegistryValue value;
    std::u16string_view outcome;
  };
  // The version is judged before the size: 60 bytes of 0xFF or the lone number 9 are a later
  // version, not a bad size, while three bytes cannot hold a version at all. Spells run from 5 to
  // 360 minutes and a clock time must carry 0. The action 0xFFFFFFFF is -1 when read as signed, so
  // a check against the upper bound alone could let it through. NaN is refused as a due moment but
  // means none as a usual one, where only infinity is refused.
  const Case cases[] = {
      {"as made", with([](Fields&) {}), u"read"},
      {"a quiet spell", with([](Fields& f) { f.trigger = 1, f.minutes = 5; }), u"read"},
      {"today only", with([](Fields& f) { f.days = 0; }), u"read"},
      {"off", with([](Fields& f) { f.state = 0; }), u"read"},
      {"a later version", with([](Fields& f) { f.version = 2; }), u"later"},
      {"a later version, longer", Binary(Bytes(60, 0xFF)), u"later"},
      {"a later version, shorter", Binary(DwordBytes(9)), u"later"},
      {"version 0", with([](Fields& f) { f.version = 0; }), u"Task 'Weekend': Invalid value for 'Version'"},
      {"armed but off", with([](Fields& f) { f.state = 2; }), u"Task 'Weekend': Invalid value for 'State'"},
      {"an unknown state", with([](Fields& f) { f.state = 5; }), u"Task 'Weekend': Invalid value for 'State'"},
      {"an unknown trigger", with([](Fields& f) { f.trigger = 3; }), u"Task 'Weekend': Invalid value for 'Trigger'"},
      {"minutes beside a clock time", with([](Fields& f) { f.minutes = 30; }),
       u"Task 'Weekend': Invalid value for 'Minutes'"},
      {"a spell of 4 minutes", with([](Fields& f) { f.trigger = 2, f.minutes = 4; }),
       u"Task 'Weekend': Invalid value for 'Minutes'"},
      {"a spell of 361 minutes", with([](Fields& f) { f.trigger = 1, f.minutes = 361; }),
       u"Task 'Weekend': Invalid value for 'Minutes'"},
      {"an eighth day", with([](Fields& f) { f.days = 128; }), u"Task 'Weekend': Invalid value for 'Days'"},
      {"an unknown action", with([](Fields& f) { f.action = ActionCount; }),
       u"Task 'Weekend': Invalid value for 'Action'"},
      {"a negative action", with([](Fields& f) { f.action = 0xFFFFFFFF; }),
       u"Task 'Weekend': Invalid value for 'Action'"},
      {"no due moment", with([](Fields& f) { f.lastTime = NaN; }),
       u"Task 'Weekend': Invalid date and time for 'LastTime'"},
      {"an endless due moment", with([](Fields& f) { f.lastTime = -Infinity; }),
       u"Task 'Weekend': Invalid date and time for 'LastTime'"},
      {"an endless usual moment", with([](Fields& f) { f.usualTime = Infinity; }),
       u"Task 'Weekend': Invalid date and time for 'UsualTime'"},
      {"a usual moment of today", with([](Fields& f) { f.days = 0, f.usualTime = Due; }),
       u"Task 'Weekend': Invalid value for 'UsualTime'"},
      {"a byte short", [] { Bytes b = Fields().Value(); b.pop_back(); return Binary(b); }(),
       u"Task 'Weekend': Invalid data size"},
      {"a byte more", [] { Bytes b = Fields().Value(); b.push_back(0); return Binary(b); }(),
       u"Task 'Weekend': Invalid data size"},
      {"no version", Binary({1, 0, 0}), u"Task 'Weekend': Invalid data size"},
      {"a number", {RegistryType::Dword, DwordBytes(1)}, u"Task 'Weekend': Invalid data type"},
      {"a text", {RegistryType::String, TextBytes(u"x")}, u"Task 'Weekend': Invalid data type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeOutcome(c.value), c.outcome);
  }
}

TEST(NamedTasksTest, ANameIsOneToThirtyTwoCharactersWithoutControls) {
  struct Case {
    std::u16string_view name;
    bool valid;
  };
  // Length is counted in characters, not UTF-16 units, so an emoji made of two units counts once.
  // The sv suffix keeps the text after the embedded zero; without it the name would end at "a" and
  // be valid. Half of a surrogate pair on its own is refused, whichever half it is. The z ends the
  // hex escape before it, as a letter from a to f would be read as part of it.
  const Case cases[] = {
      {u"Weekend", true},
      {u"周末关机", true},
      {u"a\\b", true},
      {u" ", true},
      {u"%s", true},
      {u"12345678901234567890123456789012", true},
      {u"😀23456789012345678901234567890😀", true},  // 32 characters, 34 code units
      {u"", false},
      {u"123456789012345678901234567890123", false},
      {u"a\tb", false},
      {u"a\0b"sv, false},
      {u"a\x7F", false},
      {u"a\x85", false},
      {u"a\xD800", false},
      {u"\xDC00z", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    EXPECT_EQ(IsTaskName(c.name), c.valid);
  }
  // Names that differ only in the case of their letters mean the same task.
  EXPECT_TRUE(SameTaskName(u"Weekend", u"wEEKEND"));
  EXPECT_FALSE(SameTaskName(u"Weekend", u"Weekends"));
}

// The name goes into the text as it is, whatever it holds.
TEST(NamedTasksTest, AnErrorNamesTheTaskAsItIs) {
  // Only the message's own %s takes the field. Were the name put in first and the whole then
  // filled in, its %s would swallow "Days".
  const NamedTaskError error(u"50%s 周末", u"Invalid value for '%s'", u"Days");
  EXPECT_EQ(error.Text(), u"Task '50%s 周末': Invalid value for 'Days'");
  EXPECT_EQ(error.Name(), u"50%s 周末");
  EXPECT_EQ(NamedTaskError(u"%s", u"Invalid data size").Text(), u"Task '%s': Invalid data size");
}

// Each change is one write: cut short before it, every task stays as it was.
TEST(NamedTasksTest, EachChangeIsOneWrite) {
  MemoryRegistry registry;
  SaveNamedTask(registry, Named({.trigger = TriggerKind::ClockTime, .action = actSleep}));
  SaveNamedTask(registry, {.name = u"Daily", .scheduled = {{.trigger = TriggerKind::ClockTime}, Due, {}}});
  // A copy of the whole registry, so the comparison after the failed write would also catch a
  // stray key or a half-made change.
  const auto before = registry.keys;

  // With no writes left the save must throw, and the old task must still be there: deleting it
  // first and writing it anew would not do.
  registry.writesLeft = 0;
  NamedTask replaced = Named({.trigger = TriggerKind::NobodyThere, .minutes = 9, .action = actLock});
  EXPECT_THROW(SaveNamedTask(registry, replaced), RegistryError);
  EXPECT_EQ(registry.keys, before);

  // One write is enough to replace a task of the same name in place.
  registry.writesLeft = 1;
  SaveNamedTask(registry, replaced);
  // Allowed afresh, so the deletion too must manage with a single write.
  registry.writesLeft = 1;
  DeleteNamedTask(registry, u"Daily");
  const NamedTasksRead read = ReadNamedTasks(registry);
  // The replaced task compares equal because it is already in record form: a spell of 9 minutes,
  // with neither days nor a usual moment to be dropped.
  EXPECT_EQ(read.tasks, std::vector<NamedTask>{replaced});
  EXPECT_TRUE(read.errors.empty());
  // The deletion used up its one write, and reading the tasks needed none.
  EXPECT_EQ(registry.writesLeft, 0);
}

}  // namespace
