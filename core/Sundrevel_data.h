#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DateTime.h"
#include "Platform.h"
#include "ProgramEnd.h"
#include "Registry.h"
#include "StoredRecord.h"
#include "Task.h"
#include "TaskActions.h"

// The minutes a task can count down, or wait for a quiet spell.
constexpr int FewestMinutes = 5, MostMinutes = 360;

// The one power task the program can have scheduled: the task itself,
// and where it stands. EveryDay and Action are the names every copy stores.
class TShutData {
 public:
  bool Enabed = false;  // armed: counting down, or about to; never stored
  Task task;            // a program's end or a window's close lasts for this run: stored as no task
  TDateTime LastTime = 0.0;  // when the action is due
  // A repeating task whose moment was postponed or skipped: the usual
  // moment it stands in for, which the following days' moments follow.
  std::optional<TDateTime> UsualTime;

  bool EveryDay() const { return task.days != 0; }  // repeats, or today only
  std::int32_t Action() const { return task.action; }

  // Reads the stored task; a repeating task whose moment and action are
  // both stored comes back armed. A bad value stops the load with an error
  // naming it; the fields read before it keep what was read.
  void LoadSetting(Registry& registry);
  // Writes the task in an order that leaves, if cut short anywhere, a
  // record that reads as the task stored before or as this one.
  void SaveSetting(Registry& registry, const WindowsVersion& windows) const;

  // The task as the record keeps it.
  ScheduledTask Described() const { return RecordForm({task, LastTime, UsualTime}); }
  void Take(const ScheduledTask& scheduled);

  // A stopped task: stored so, it does not come back at the next start.
  void Stop();
};

// The program's one task record, alive as long as the main window.
extern TShutData* ShutData;
