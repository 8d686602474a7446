#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DateTime.h"
#include "ProgramEnd.h"
#include "TaskActions.h"
#include "TriggerKind.h"

// What a task is: what brings its moment, with what that needs to know,
// the days it repeats on, and what it does. The settings window, the
// command line and the administrator's policy each make one; the scheduler
// arms it, and the record keeps it beside what every copy stores.
struct Task {
  TriggerKind trigger = TriggerKind::Minutes;
  TDateTime clockTime = 0.0;  // a clock time's: only its time of day counts
  int minutes = 30;           // some minutes from now, or a quiet spell's
  std::int32_t action = actShutdown;
  WeekDays days = 0;          // the days it repeats on; none: today only
  AwaitedProgram program{};   // a program's end's
  std::u16string window{};    // a window's close's: what its title holds
  bool operator==(const Task&) const = default;
};

// A task with the moment it is due and, for a moment postponed or skipped,
// the usual moment it stands in for, which the following days' follow.
struct ScheduledTask {
  Task task;
  TDateTime lastTime = 0.0;
  std::optional<TDateTime> usualTime{};
  bool operator==(const ScheduledTask&) const = default;
};
