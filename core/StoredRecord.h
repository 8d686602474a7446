#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "DateTime.h"
#include "Registry.h"
#include "Task.h"

// How the task is kept in the registry.
//
// Every copy of the program, however old, reads EveryDay, LastTime and
// Action, and writes them back when it ends. Whatever else a task needs (the
// days it repeats on, a postponed or skipped moment, a quiet spell) lives in
// one value, Details, which holds the task together with the three values it
// was written beside: its stamp. Details count only while the three values
// still match their stamp. Once an older copy has written other ones, the
// record means what the three values mean to that copy.
//
// The one rule for repeating: a task whose Details count repeats on their
// days, and on none when they have none (today only); without Details it
// repeats every day when EveryDay is nonzero. EveryDay is written 1 only for
// a task that an older copy may repeat as it is (a clock time every day,
// nothing postponed or skipped): any other task reads, to such a copy, as a
// task of today, which it never arms.

// Where the task is kept, under HKEY_CURRENT_USER.
constexpr std::u16string_view TaskKeyPath = u"Software\\MORVANTEKA\\SUNDREVEL";

enum class StoredType {
  Dword,     // REG_DWORD
  DateTime,  // REG_BINARY: an IEEE 754 double, little-endian, finite
  Details,   // REG_BINARY in the form below
};

enum class StoredRole {
  Task,     // every copy, however old, reads and writes it
  Details,  // this program writes it beside the three
  Earlier,  // earlier builds wrote it: read where there are no Details, removed by the next store
  Setting,  // the user or an administrator writes it; the program only reads it
};

struct StoredValue {
  std::u16string_view name;
  StoredType type;
  std::uint32_t lowest, highest;  // a number's range
  StoredRole role;
};

constexpr std::uint32_t AnyNumber = 0xFFFFFFFF;

// The values, in the order they are read.
inline constexpr StoredValue StoredValues[] = {
    {u"EveryDay", StoredType::Dword, 0, AnyNumber, StoredRole::Task},      // nonzero: every day
    {u"LastTime", StoredType::DateTime, 0, 0, StoredRole::Task},           // when the action is due
    {u"Action", StoredType::Dword, 0, AnyNumber, StoredRole::Task},        // an unknown code shuts down
    {u"Details", StoredType::Details, 0, 0, StoredRole::Details},          // the rest of the task
    {u"UsualTime", StoredType::DateTime, 0, 0, StoredRole::Earlier},       // a postponed every-day task's time
    {u"Days", StoredType::Dword, 1, 127, StoredRole::Earlier},             // a repeating task's days
    {u"IdleMinutes", StoredType::Dword, 5, 360, StoredRole::Earlier},      // the quiet spell
    {u"WarnMinutes", StoredType::Dword, 1, 30, StoredRole::Setting},       // how long before the action it is warned of
};

const StoredValue& StoredValueNamed(std::u16string_view name);

// The minutes the warning window comes before an action that warns, as the
// user set them; none when they did not. A value out of its range or
// of another type is an error naming it.
std::optional<int> ReadWarnMinutes(const RegistryKey& key);

// EveryDay, LastTime and Action exactly as stored.
struct StoredStamp {
  std::uint32_t everyDay = 0;
  std::uint64_t lastTime = 0;  // the double's bits
  std::uint32_t action = 0;
  bool operator==(const StoredStamp&) const = default;
};

// A task as the record keeps it: its days and action, its moments, and of
// its trigger only what lasts beyond this run (a clock time, or a quiet
// spell with its minutes); the rest as a default Task has it.
ScheduledTask RecordForm(const ScheduledTask& scheduled);

// What a store writes as EveryDay, LastTime and Action for a task.
StoredStamp StampOf(const ScheduledTask& scheduled);

// Details hold the task they were written with, and while a store is under
// way the task it replaces, each with the three values stored beside it:
//   version      4 bytes  1
//   then for the task, and for the one replaced when there is one:
//   EveryDay     4 bytes  } the stamp
//   LastTime     8 bytes  }
//   Action       4 bytes  }
//   days         4 bytes  0 to 127
//   due moment   8 bytes  finite
//   action       4 bytes
//   usual time   8 bytes  finite; NaN: none
//   quiet spell  4 bytes  0, or 5 to 360 minutes
//   and in version 2 only:
//   spell of     4 bytes  0 the user, 1 the computer
// All numbers little-endian. A task that version 1 cannot hold (an action
// beyond display off, a quiet computer) is written as version 2, which
// builds that know only version 1 do not read: to them the record means
// what the three values mean. Another version is a later build's, which
// this one does not read either.
struct StoredSide {
  StoredStamp stamp;
  ScheduledTask scheduled;  // in its record form
  bool operator==(const StoredSide&) const = default;
};
struct StoredDetails {
  StoredSide written;
  std::optional<StoredSide> replaced;
  bool operator==(const StoredDetails&) const = default;
};
constexpr std::uint32_t FirstDetailsVersion = 1, DetailsVersion = 2;

std::vector<std::uint8_t> EncodeDetails(const StoredDetails& details);
// None for a later build's version; an error naming Details for anything
// else that is not in the form above.
std::optional<StoredDetails> DecodeDetails(const std::vector<std::uint8_t>& bytes);

// The task that Details describe for the three values now stored: the one
// written, when they are its stamp (or all of it but EveryDay, while the one
// replaced is still there); the one replaced, when they are its stamp or lie
// part of the way from it to the other's, as a store that was cut short
// leaves them; none when another copy has written other values. A whole
// store keeps no task replaced.
std::optional<ScheduledTask> TaskOfDetails(const StoredDetails& details, const std::optional<StoredStamp>& stored);

// The date-time travels as an IEEE 754 double in little-endian byte order.
TDateTime DateTimeFromBytes(const std::array<std::uint8_t, 8>& bytes);
std::array<std::uint8_t, 8> BytesFromDateTime(TDateTime value);
