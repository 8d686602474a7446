#include "OfflineCommand.h"

#include "SystemServices.h"
#include "TaskStore.h"
#include "WinRegistry.h"

namespace {

constexpr std::u16string_view NotRunning = u"Sundrevel 没有在运行，没有任务。";

// The stored task is no longer to come back, as a cancel in the program
// leaves it.
CommandReply CancelStored() {
  WinRegistry user, machine(HKEY_LOCAL_MACHINE);
  if (const PolicyReading policy = ReadTaskPolicy(machine, user); policy.policy && policy.policy->locked) {
    return {CommandOutcome::RefusedByPolicy, u"这一任务由管理员设置，不能停止或更改。"};
  }
  const SystemWindowsVersion windows;
  TaskStore store(user, windows);
  TShutData task;
  store.Load(task);
  if (!task.EveryDay) return {CommandOutcome::Done, std::u16string(NoTaskText)};
  task.EveryDay = false;
  task.UsualTime.reset();
  task.IdleMinutes = 0;
  store.Save(task);
  return {CommandOutcome::Done, u"任务已停止。"};
}

}  // namespace

CommandReply OfflineCommand(const Command& command) {
  switch (command.kind) {
    case CommandKind::Cancel: return CancelStored();
    case CommandKind::Help: return {CommandOutcome::Done, std::u16string(CommandLineHelp())};
    default: return {CommandOutcome::NoTask, std::u16string(NotRunning)};
  }
}
