#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DateTime.h"
#include "Platform.h"
#include "ProgramEnd.h"
#include "Registry.h"
#include "StoredRecord.h"
#include "TaskActions.h"
#include "TriggerKind.h"

// The minutes a task can count down, or wait for a quiet spell.
constexpr int FewestMinutes = 5, MostMinutes = 360;

// The one power task the program can have scheduled.
class TShutData {
 public:
  bool Enabed = false;    // armed: counting down, or about to; never stored
  bool EveryDay = false;  // repeats (every day, or on its Days), or today only
  TDateTime LastTime = 0.0;  // when the action is due
  std::int32_t Action = actShutdown;
  // A repeating task whose moment was postponed or skipped: the usual
  // moment it stands in for, which the following days' moments follow.
  std::optional<TDateTime> UsualTime;
  // The days a repeating task comes back on.
  WeekDays Days = AllWeekDays;
  // Nonzero: the action comes when nobody has used the keyboard or the
  // mouse for this many minutes, instead of at a moment.
  int IdleMinutes = 0;
  // With IdleMinutes: the spell is of the processor and the network being
  // quiet, not of nobody at the computer.
  bool QuietComputer = false;
  // While the task waits for a program to end: which. Such a task lasts for
  // this run; it is stored as no task.
  std::optional<AwaitedProgram> Awaited;
  // While the task waits for a window to close: what its title holds. Such
  // a task too lasts for this run.
  std::optional<std::u16string> AwaitedWindow;

  // Reads the stored task; a repeating task whose moment and action are
  // both stored comes back armed. A bad value stops the load with an error
  // naming it; the fields read before it keep what was read.
  void LoadSetting(Registry& registry);
  // Writes the task in an order that leaves, if cut short anywhere, a
  // record that reads as the task stored before or as this one.
  void SaveSetting(Registry& registry, const WindowsVersion& windows) const;

  // The task as the record describes it.
  StoredTask Described() const;
  void Take(const StoredTask& stored);

  // What brings the moment of an armed task, as far as the record tells:
  // minutes from now are a clock time once stored.
  TriggerKind Trigger() const {
    if (Awaited) return TriggerKind::ProgramEnd;
    if (AwaitedWindow) return TriggerKind::WindowClose;
    if (IdleMinutes == 0) return TriggerKind::ClockTime;
    return QuietComputer ? TriggerKind::QuietComputer : TriggerKind::NobodyThere;
  }

  // A stopped task: stored so, it does not come back at the next start.
  void Stop() {
    Enabed = false;
    EveryDay = false;
    UsualTime.reset();
    IdleMinutes = 0;
    QuietComputer = false;
    Awaited.reset();
    AwaitedWindow.reset();
  }
};

// The program's one task record, alive as long as the main window.
extern TShutData* ShutData;
