#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "History.h"
#include "TaskPolicy.h"
#include "TaskBoard.h"
#include "TaskScheduler.h"

// What a start of the program with options asks for:
//   sundrevel /ACTION /TRIGGER VALUE [/everyday | /workdays | /days mon,tue,...] [/name NAME]
//   sundrevel /cancel [/name NAME | /all] | /postpone MINUTES [/name NAME]
//   sundrevel /status [/name NAME] | /list | /history | /tray | /?
// where each action's option is its row's in TaskActions and each trigger's
// its row's in TriggerKinds, with the value that row takes (a clock time
// HH:MM, minutes, a program). Options begin with / or - and are told apart
// without regard to case.
// /tray starts the program in the notification area, its window hidden; a
// copy already running is left as it is. A copy that a command starts in
// the tray also gets "/caller PID", the command's process: an option for
// the program alone, which /? does not list.
// /list tells every task; /cancel /all stops every task of the user's;
// /history tells what became of the tasks, oldest first.
enum class CommandKind { Arm, Cancel, Postpone, Status, List, History, Tray, Help };

struct Command {
  CommandKind kind = CommandKind::Help;
  // Arm: the task. A clock time (`at`) is on today's date at the moment it
  // is carried out, as in the settings window.
  Task task;
  std::optional<ClockTime> at;
  int postponeMinutes = 0;
  // The task it is for, by its name (see TaskName.h): none for the task
  // without a name or, for Postpone, the next task due.
  std::u16string name;
  bool all = false;  // Cancel: every task
  // Tray: the process that started this copy to hand it a command, or 0.
  std::uint32_t caller = 0;
};

// How a command ended, as the process's exit code.
enum class CommandOutcome : int {
  Done = 0,         // for /status: a task is armed; for /list: there is one; for /history: an entry
  NoTask = 1,       // /status, /list or /postpone, with no task armed; /history with none
  BadCommandLine = 2,
  RefusedByPolicy = 3,
  TooManyTasks = BadCommandLine,  // a named task beyond MostTasks
};

struct ParsedCommand {
  std::optional<Command> command;  // none for a bad command line
  std::u16string error;            // which option is wrong, and how
};
ParsedCommand ParseCommandLine(const std::vector<std::u16string>& args);

// The answer to a command: the exit code and what the user is told.
struct CommandReply {
  CommandOutcome outcome = CommandOutcome::Done;
  std::u16string text;
  bool failed = false;  // the command could not be carried out: the text is the error
  // Carried out, but with something the user must know (the task could not
  // be stored): said on standard error.
  std::u16string warning{};
};

// Carries the command out on the running program's tasks: the one its
// name picks, the unnamed one without a name (for /postpone and /status,
// the next one), or all of them. /history tells `history`.
CommandReply CarryOut(const Command& command, TaskBoard& board, const Clock& clock,
                      std::span<const HistoryEntry> history = {});

// The answer to /history: one line an entry, oldest first.
CommandReply HistoryReply(std::span<const HistoryEntry> history);

// What a bad command line is answered: its error, and where help is.
CommandReply BadCommandLine(std::u16string_view error);

// What a named task beyond MostTasks is answered.
CommandReply TooManyTasks();

// The answer to a command whose text did not come back (an elevated prompt
// may not hear the running copy): the outcome alone, in words.
CommandReply ReplyWithoutText(CommandOutcome outcome, bool failed);

// The text of /?.
std::u16string_view CommandLineHelp();
