#include "OfflineCommand.h"

#include "SystemServices.h"
#include "TaskStore.h"
#include "WinRegistry.h"

namespace {

// The stored task is no longer to come back, as a cancel in the program
// leaves it.
CommandReply CancelStored() {
  WinRegistry user, machine(HKEY_LOCAL_MACHINE);
  if (const PolicyReading policy = ReadTaskPolicy(machine, user); policy.policy && policy.policy->locked) {
    return {CommandOutcome::RefusedByPolicy, std::u16string(CurrentTexts().lockedAnswer)};
  }
  const SystemWindowsVersion windows;
  TaskStore store(user, windows);
  TShutData task;
  store.Load(task);
  if (!task.EveryDay()) return {CommandOutcome::Done, std::u16string(CurrentTexts().noTaskAnswer)};
  task.Stop();
  store.Save(task);
  return {CommandOutcome::Done, std::u16string(CurrentTexts().taskStopped)};
}

}  // namespace

CommandReply OfflineCommand(const Command& command) {
  switch (command.kind) {
    case CommandKind::Cancel: return CancelStored();
    case CommandKind::Help: return {CommandOutcome::Done, std::u16string(CommandLineHelp())};
    default: return {CommandOutcome::NoTask, std::u16string(CurrentTexts().notRunning)};
  }
}
