/*
 * Turns a task's trigger kind into the object that times it, with idle minutes converted to
 * milliseconds: 30 becomes 1,800,000.
 */
#include "TaskTrigger.h"

#include "Sundrevel_data.h"

std::unique_ptr<TaskTrigger> TriggerOf(const TShutData& task, const ClockReading& now, Processes& processes,
                                       Milliseconds afterProgram) {
  constexpr Milliseconds Minute = 60 * 1000;
  switch (task.Trigger()) {
    // A ProgramEnd task must have Awaited set by now.
    case TriggerKind::ProgramEnd: return ProgramEndTrigger(processes, *task.Awaited, afterProgram);
    case TriggerKind::NobodyThere:
    case TriggerKind::QuietComputer:
      return QuietSpellTrigger(now, Milliseconds{task.IdleMinutes} * Minute, task.QuietComputer);
    default: return WallClockTrigger(now);
  }
}
