#include "TaskTrigger.h"

std::unique_ptr<TaskTrigger> TriggerOf(TriggerKind kind, Milliseconds spell, const AwaitedProgram& program,
                                       const ClockReading& now, Processes& processes, Milliseconds afterProgram) {
  switch (kind) {
    case TriggerKind::ProgramEnd: return ProgramEndTrigger(processes, program, afterProgram);
    case TriggerKind::NobodyThere: return QuietSpellTrigger(now, spell, false);
    case TriggerKind::QuietComputer: return QuietSpellTrigger(now, spell, true);
    default: return WallClockTrigger(now);
  }
}
