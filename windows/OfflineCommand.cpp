#include "OfflineCommand.h"

#include <algorithm>

#include "NamedTasks.h"
#include "SystemServices.h"
#include "TaskHistory.h"
#include "TaskStore.h"
#include "WinRegistry.h"

namespace {

// The unnamed task stored is no longer to come back, as a cancel in the
// program leaves it; false when it would not have come back.
bool StopStored(WinRegistry& user) {
  const SystemWindowsVersion windows;
  TaskStore store(user, windows);
  TShutData task;
  store.Load(task);
  if (!task.EveryDay()) return false;
  task.Stop();
  store.Save(task);
  return true;
}

bool StoredNamed(WinRegistry& user, std::u16string_view name) {
  const NamedTasksRead read = ReadNamedTasks(user);
  return std::any_of(read.tasks.begin(), read.tasks.end(),
                     [&](const NamedTask& task) { return SameTaskName(task.name, name); });
}

// The stored tasks the command names no longer come back: a named one is
// forgotten, as it is in the program.
CommandReply CancelStored(const Command& command) {
  WinRegistry user, machine(HKEY_LOCAL_MACHINE);
  if (const PolicyReading policy = ReadTaskPolicy(machine, user); policy.policy && policy.policy->locked) {
    return {CommandOutcome::RefusedByPolicy, std::u16string(CurrentTexts().lockedAnswer)};
  }
  bool stopped = false;
  if (command.all) {
    stopped = !ReadNamedTasks(user).tasks.empty();
    DeleteAllNamedTasks(user);
    stopped = StopStored(user) || stopped;
  } else if (!command.name.empty()) {
    stopped = StoredNamed(user, command.name);
    DeleteNamedTask(user, command.name);
  } else {
    stopped = StopStored(user);
  }
  return {CommandOutcome::Done, std::u16string(stopped ? CurrentTexts().taskStopped : CurrentTexts().noTaskAnswer)};
}

// The history as the last run left it.
CommandReply StoredHistory() {
  WinRegistry user;
  HistoryLog history(user);
  if (const std::optional<std::u16string> damaged = history.Load()) {
    return {CommandOutcome::NoTask, *damaged, true};
  }
  return HistoryReply(history.Entries());
}

}  // namespace

CommandReply OfflineCommand(const Command& command) {
  switch (command.kind) {
    case CommandKind::Cancel: return CancelStored(command);
    case CommandKind::Help: return {CommandOutcome::Done, std::u16string(CommandLineHelp())};
    case CommandKind::History: return StoredHistory();
    default: return {CommandOutcome::NoTask, std::u16string(CurrentTexts().notRunning)};
  }
}
