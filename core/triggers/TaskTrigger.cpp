/*
 * Makes the trigger for a kind by calling the maker in that kind's row of the table, so no kind is
 * told apart here.
 */
#include "TaskTrigger.h"

#include "TriggerKinds.h"

std::unique_ptr<TaskTrigger> TriggerOf(TriggerKind kind, Milliseconds spell, const AwaitedProgram& program,
                                       const ClockReading& now, Processes& processes, Milliseconds afterProgram,
                                       std::u16string_view window, Windows& windows) {
  return TriggerKindOf(kind).make({now, spell, program, processes, afterProgram, window, windows});
}
