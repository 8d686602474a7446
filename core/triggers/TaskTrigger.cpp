#include "TaskTrigger.h"

#include "TriggerKinds.h"

std::unique_ptr<TaskTrigger> TriggerOf(TriggerKind kind, Milliseconds spell, const AwaitedProgram& program,
                                       const ClockReading& now, Processes& processes, Milliseconds afterProgram) {
  return TriggerKindOf(kind).make({now, spell, program, processes, afterProgram});
}
