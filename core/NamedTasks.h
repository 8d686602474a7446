#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "NamedTaskShelf.h"
#include "Registry.h"
#include "Task.h"
#include "TaskName.h"

// How the user's named tasks are kept, beside the one task every copy
// stores (StoredRecord.h), which nothing here reads or writes.
//
// They live in a key of their own under the task key, one REG_BINARY value
// each, named by the task's name. A change writes or removes one value, so
// a store cut short leaves each task as it was or as it became; copies built
// before named tasks never open the key, and see the one task alone.
//
// A task's name is 1 to 32 characters, none of them a control character; a
// backslash is as good as any other. Names compare without regard to case,
// as the registry compares value names: "weekend" replaces "Weekend", and
// the value keeps the name it was first stored with.
//
// The value, all numbers little-endian:
//   Version    4 bytes  1
//   State      4 bytes  bit 0: on (an off task is kept, not armed);
//                       bit 1: armed, only beside bit 0; no other bit
//   Order      4 bytes  when it was armed, against the others: among tasks
//                       without a moment, the lowest leads
//   Trigger    4 bytes  0 a clock time, 1 nobody there, 2 a quiet computer
//   Minutes    4 bytes  a quiet spell's, 5 to 360; 0 for a clock time
//   Days       4 bytes  0 (today only) to 127
//   Action     4 bytes  an action this build knows (TaskActions.h)
//   LastTime   8 bytes  the due moment, an IEEE 754 double, finite
//   UsualTime  8 bytes  the usual moment, finite, only beside days; NaN: none
// The task is kept in its record form (RecordForm): some minutes from now
// as the clock time they come to; a program's end or a window's close, which
// last for this run only, as a clock time of today that is never armed.
// What comes back after a restart is the task as stored: an on, armed task
// armed again, whose moment the scheduler judges as it judges any other.
//
// Unlike the one task's Action, an action this build does not know is not
// read as a shutdown: a later build that gives a task an action, a trigger
// or any field this one lacks writes it with a later Version. A later
// Version is left out without an error, and this build never replaces nor
// removes such a value. Anything else not in this form is an error naming
// the task and what is wrong, and that task alone is left out.

// Where the named tasks are kept, under HKEY_CURRENT_USER.
constexpr std::u16string_view NamedTasksPath = u"Software\\MORVANTEKA\\SUNDREVEL\\Tasks";
constexpr std::uint32_t NamedTaskVersion = 1;


// A named task that cannot be read or stored, for example
// "Task 'Weekend': Invalid value for 'Days'".
class NamedTaskError : public RegistryError {
 public:
  // `what` is the error's form, as RegistryError's, for `field`; without a
  // field it is the whole text after the task's name.
  NamedTaskError(std::u16string_view name, std::u16string_view what, std::u16string_view field = {});
  const std::u16string& Name() const noexcept { return name_; }

 private:
  std::u16string name_;
};


// The value a task is stored as: the task in its record form, armed only
// where it is on and its trigger lasts beyond this run.
std::vector<std::uint8_t> EncodeNamedTask(const NamedTask& task);
// The task stored as `value` under `name`; none when a later build wrote it.
// Throws NamedTaskError for anything else not in the form above.
std::optional<NamedTask> DecodeNamedTask(std::u16string_view name, const RegistryValue& value);

struct NamedTasksRead {
  std::vector<NamedTask> tasks;        // in the registry's order
  std::vector<NamedTaskError> errors;  // one for each task left out
};
NamedTasksRead ReadNamedTasks(Registry& registry);

// Creates or replaces the task of its name, in one write. Refuses, with a
// NamedTaskError naming it: a name that is not a task's, a task that would
// not read back (an unknown action, days beyond the week, a moment not
// finite), a later build's value of that name, and a new name beside
// MostTasks stored already; a refused write is a RegistryError.
void SaveNamedTask(Registry& registry, const NamedTask& task);
// Removes the task of that name, if there is one; a later build's stays.
void DeleteNamedTask(Registry& registry, std::u16string_view name);
// Removes every named task but a later build's, the unreadable too.
void DeleteAllNamedTasks(Registry& registry);
