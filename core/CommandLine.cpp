/*
 * Turns the program's arguments into one Command or one error text, and carries a Command out on
 * the task board, answering with an exit code and a text. Parser walks the arguments with a
 * cursor: Option picks a handler by name, the handler takes its value from the same cursor, and
 * the first error ends the walk. Rules that depend on several options wait for Complete, since
 * options may come in any order. CarryOut refuses changes while the unnamed task is locked, then
 * works through the board or one scheduler; what could not be stored goes into the reply's
 * warning.
 */
#include "CommandLine.h"

#include <array>

#include "AsciiCase.h"
#include "HistoryTexts.h"
#include "TaskName.h"
#include "TaskTexts.h"
#include "TriggerKinds.h"

namespace {

// Asked for at each use and not kept, so a text comes from the set that is current at that moment.
const Texts& T() {
  return CurrentTexts();
}

// Sets one bit a day by its place in Names: "mon,wed" gives bits 0 and 2, which is 5. A result
// holds at least one day, as an empty text is read as one empty name and refused.
std::optional<WeekDays> DayList(std::u16string_view text) {
  static constexpr std::array<std::u16string_view, 7> Names{u"mon", u"tue", u"wed", u"thu", u"fri", u"sat", u"sun"};
  const std::u16string folded = FoldedAscii(text);
  WeekDays days = 0;
  std::size_t start = 0;
  // With `<=` an empty piece at the end is read too: after "mon" in "mon," start is 4, the size,
  // so the empty name is looked up and the list refused. After a plain "mon" start is 4, past the
  // size of 3, and the loop ends.
  while (start <= folded.size()) {
    const std::size_t end = std::min(folded.find(u',', start), folded.size());
    const std::u16string_view name = std::u16string_view(folded).substr(start, end - start);
    std::size_t day = 0;
    while (day < Names.size() && Names[day] != name) ++day;
    if (day == Names.size() || (days & (1u << day))) return std::nullopt;  // each day once
    days |= 1u << day;
    start = end + 1;
  }
  return days;
}

// Digits alone are a process number, and the name stays empty; other text is a file name with pid
// 0, so "12a" is a name. Characters that a Windows file name cannot hold, folder separators among
// them, are refused.
std::optional<AwaitedProgram> AwaitedProgramOf(const std::u16string& text) {
  if (text.empty() || text.find_first_of(u"\\/:*?\"<>|") != std::u16string::npos) return std::nullopt;
  if (text.find_first_not_of(u"0123456789") != std::u16string::npos) return AwaitedProgram{text, 0};
  std::uint64_t pid = 0;
  for (const char16_t digit : text) {
    pid = pid * 10 + static_cast<std::uint64_t>(digit - u'0');
    // Tested after each digit, so that pid cannot overflow its 64 bits however long the text is:
    // 4294967295 passes, 4294967296 is refused.
    if (pid > 0xFFFFFFFF) return std::nullopt;
  }
  if (pid == 0) return std::nullopt;
  return AwaitedProgram{u"", static_cast<std::uint32_t>(pid)};
}

// Reads the options one by one into a command.
class Parser {
 public:
  // The arguments that do not count are tallied before any option is read, because Alone needs the
  // total while later arguments are still unread. The parser keeps a reference to args, which must
  // outlive it.
  explicit Parser(const std::vector<std::u16string>& args) : args_(args) {
    // "/caller PID" goes with /tray alone, and does not count against it.
    for (const auto& arg : args_) {
      if (IsCallerOption(arg)) hidden_ = 2;
    }
    // "/name NAME" and "/all" go with any command, and do not count
    // against one that stands alone either.
    for (std::size_t at = 0; at < args_.size(); ++at) {
      if (IsOption(args_[at], u"name")) {
        hidden_ += 2;
        // Steps over the name itself, so that a value such as "/all" is not tallied as an option.
        ++at;
      } else if (IsOption(args_[at], u"all")) {
        hidden_ += 1;
      }
    }
  }

  ParsedCommand Parse() {
    // next_ is moved past the option before its handler runs, so Value finds the option's value
    // there, and the loop goes on after it.
    for (next_ = 0; next_ < args_.size() && error_.empty();) Option(args_[next_++]);
    if (error_.empty()) Complete();
    if (!error_.empty()) return {std::nullopt, error_};
    return {command_, u""};
  }

 private:
  // Both tables are compared with the folded name, so their options must be written in the case
  // FoldedAscii gives. They are tried first: a row whose option were "list" would hide the command
  // of that name.
  void Option(const std::u16string& arg) {
    if (arg.size() < 2 || (arg[0] != u'/' && arg[0] != u'-')) return Fail(Format(T().notAnOption, {arg}));
    const std::u16string name = FoldedAscii(std::u16string_view(arg).substr(1));
    for (const TaskAction& action : TaskActions) {
      if (name == action.option) return Action(arg, action.code);
    }
    for (const TriggerKindRow& kind : TriggerKinds) {
      if (name == kind.option) return Moment(arg, kind);
    }
    if (name == u"everyday") return Repeat(arg, AllWeekDays);
    if (name == u"workdays") return Repeat(arg, Workdays);
    if (name == u"days") return Days(arg);
    if (name == u"cancel") return Alone(arg, CommandKind::Cancel);
    if (name == u"postpone") return Postpone(arg);
    if (name == u"status") return Alone(arg, CommandKind::Status);
    if (name == u"list") return Alone(arg, CommandKind::List);
    if (name == u"history") return Alone(arg, CommandKind::History);
    if (name == u"name") return Name(arg);
    if (name == u"all") return All(arg);
    if (name == u"tray") return Alone(arg, CommandKind::Tray);
    if (IsCallerOption(arg)) return Caller(arg);
    if (name == u"?" || name == u"help") return Alone(arg, CommandKind::Help);
    Fail(Format(T().unknownOption, {arg}));
  }

  // The value after an option; none (and the error said) when it is missing.
  const std::u16string* Value(const std::u16string& option, std::u16string_view what) {
    // Takes the next argument whatever it looks like: in "/name /all" the second is the name,
    // which agrees with the constructor's tally.
    if (next_ < args_.size()) return &args_[next_++];
    Fail(Format(T().missingValue, {option, what}));
    return nullptr;
  }

  void Action(const std::u16string& option, std::int32_t action) {
    if (action_) return Fail(Format(T().oneAction, {option}));
    action_ = option;
    command_.task.action = action;
  }

  // What brings the moment, and the value it takes.
  void Moment(const std::u16string& option, const TriggerKindRow& kind) {
    // One field serves all the trigger kinds, so two different triggers clash just as the same one
    // given twice does.
    if (moment_) return Fail(Format(T().oneMoment, {option}));
    moment_ = option;
    command_.task.trigger = kind.kind;
    switch (kind.takes) {
      case TriggerTakes::ClockTime: return ClockTimeOf(option);
      case TriggerTakes::Minutes: return MinutesOf(option);
      case TriggerTakes::Program: return ProgramOf(option);
      case TriggerTakes::Window: return WindowOf(option);
    }
  }

  void ClockTimeOf(const std::u16string& option) {
    const std::u16string* value = Value(option, T().clockTimeValue);
    if (!value) return;
    // Kept apart from the task, as it has no date until Arm puts it on the day the command is
    // carried out.
    command_.at = ParseClockTime(*value);
    if (!command_.at) return Fail(Format(T().wrongValue, {option, T().clockTimeValue, *value}));
  }

  void MinutesOf(const std::u16string& option) {
    const std::u16string* value = Value(option, T().minutesValue);
    if (!value) return;
    const auto minutes = WholeNumber(*value, FewestMinutes, MostMinutes);
    if (!minutes) return Fail(Format(T().wrongValue, {option, T().minutesValue, *value}));
    command_.task.minutes = *minutes;
  }

  // A process number, or a file name without a folder.
  void ProgramOf(const std::u16string& option) {
    const std::u16string* value = Value(option, T().programValue);
    if (!value) return;
    const auto program = AwaitedProgramOf(*value);
    if (!program) return Fail(Format(T().wrongValue, {option, T().programValue, *value}));
    command_.task.program = *program;
  }

  // Some text of the window's title: any but none.
  void WindowOf(const std::u16string& option) {
    const std::u16string* value = Value(option, T().windowValue);
    if (!value) return;
    if (value->empty()) return Fail(Format(T().wrongValue, {option, T().windowValue, *value}));
    command_.task.window = *value;
  }

  // Shared by /everyday, /workdays and /days, so that any two of them clash. Days checks its list
  // before it comes here, so a wrong list is reported ahead of a second repeat.
  void Repeat(const std::u16string& option, WeekDays days) {
    if (repeat_) return Fail(Format(T().oneRepeat, {option}));
    repeat_ = option;
    command_.task.days = days;
  }

  void Days(const std::u16string& option) {
    const std::u16string* value = Value(option, T().daysValue);
    if (!value) return;
    const auto days = DayList(*value);
    if (!days) return Fail(Format(T().wrongValue, {option, T().daysValue, *value}));
    Repeat(option, *days);
  }

  void Postpone(const std::u16string& option) {
    // A failure in Alone does not end this method, hence the test of error_ before the minutes are
    // used.
    Alone(option, CommandKind::Postpone);
    const std::u16string* value = Value(option, T().postponeValue);
    if (!value || !error_.empty()) return;
    const auto minutes = WholeNumber(*value, 1, TaskScheduler::LongestPostpone);
    if (!minutes) return Fail(Format(T().wrongValue, {option, T().postponeValue, *value}));
    command_.postponeMinutes = *minutes;
  }

  void Name(const std::u16string& option) {
    if (nameOption_) return Fail(Format(T().onlyOnce, {option}));
    nameOption_ = option;
    const std::u16string* value = Value(option, T().nameValue);
    if (!value) return;
    if (!IsTaskName(*value)) return Fail(Format(T().wrongValue, {option, T().nameValue, *value}));
    command_.name = *value;
  }

  void All(const std::u16string& option) {
    if (allOption_) return Fail(Format(T().onlyOnce, {option}));
    allOption_ = option;
    // Whether /cancel is there too may not be known yet; Complete checks it.
    command_.all = true;
  }

  static bool IsOption(const std::u16string& arg, std::u16string_view name) {
    return arg.size() > 1 && (arg[0] == u'/' || arg[0] == u'-') &&
           EqualIgnoringAsciiCase(std::u16string_view(arg).substr(1), name);
  }

  static bool IsCallerOption(const std::u16string& arg) {
    return IsOption(arg, u"caller");
  }

  // The process number of the command that started this copy; known only
  // to a start for the tray, and to anyone else an unknown option.
  void Caller(const std::u16string& option) {
    // The one form accepted is three arguments, /tray and /caller PID. A caller_ other than 0
    // means the option was already read.
    if (args_.size() != 3 || caller_) return Fail(Format(T().unknownOption, {option}));
    const std::u16string* value = Value(option, T().programValue);
    const auto program = value ? AwaitedProgramOf(*value) : std::nullopt;
    // A pid of 0 here means that the value was a program's name and not a number.
    if (!program || program->pid == 0) return Fail(Format(T().unknownOption, {option}));
    caller_ = program->pid;
    callerOption_ = option;
  }

  // An option that makes the whole command by itself.
  void Alone(const std::u16string& option, CommandKind kind) {
    // Counts this option too: "/cancel /name Backup" is 3 arguments less 2 hidden, which leaves 1.
    // The tally can exceed the arguments, as in "/tray /name /caller" with 3 arguments and 4
    // hidden, where a plain unsigned subtraction would wrap round to a huge number.
    const std::size_t others = args_.size() > hidden_ ? args_.size() - hidden_ : 0;
    // /postpone may have two left, itself and its minutes.
    if (others > 1 && (kind != CommandKind::Postpone || others > 2)) {
      return Fail(Format(T().standsAlone, {option}));
    }
    command_.kind = kind;
    alone_ = option;
  }

  // Runs after all the options were read without an error. A command that arms a task still has
  // the default kind Help here, so alone_, and not the kind, tells whether an option has made the
  // command.
  void Complete() {
    if (caller_ && command_.kind != CommandKind::Tray) return Fail(Format(T().unknownOption, {callerOption_}));
    command_.caller = caller_;
    if (allOption_ && (!alone_ || command_.kind != CommandKind::Cancel)) {
      return Fail(Format(T().allWithCancelOnly, {*allOption_}));
    }
    if (allOption_ && nameOption_) return Fail(Format(T().notWith, {*nameOption_, *allOption_}));
    const bool named = command_.kind == CommandKind::Cancel || command_.kind == CommandKind::Postpone ||
                       command_.kind == CommandKind::Status;
    // Without the test of alone_, a name given to a task being armed would be refused, its kind
    // still being Help.
    if (nameOption_ && alone_ && !named) return Fail(Format(T().notWith, {*nameOption_, *alone_}));
    if (alone_) return;
    command_.kind = CommandKind::Arm;
    if (!action_) return Fail(std::u16string(T().missingAction));
    if (!moment_) return Fail(std::u16string(T().missingMoment));
  }

  void Fail(std::u16string text) {
    // The first error stays, so a handler that goes on after a failure cannot replace it.
    if (error_.empty()) error_ = std::move(text);
  }

  const std::vector<std::u16string>& args_;
  // The next argument not yet read; Parse and Value both move it.
  std::size_t next_ = 0;
  Command command_;
  // Each holds its option as typed, for Fail and as the sign that it was given.
  std::optional<std::u16string> action_, moment_, repeat_;
  std::optional<std::u16string> alone_;  // the option that makes the command by itself
  std::optional<std::u16string> nameOption_, allOption_;
  // How many arguments Alone leaves out of its count.
  std::size_t hidden_ = 0;
  std::uint32_t caller_ = 0;
  std::u16string callerOption_;
  // Empty as long as nothing is wrong; Parse goes by that.
  std::u16string error_;
};

}  // namespace

// No arguments give neither a command nor an error, unlike a bad command line, which has an error
// text. The first argument is read as an option, so the program's own path must not be among them.
ParsedCommand ParseCommandLine(const std::vector<std::u16string>& args) {
  if (args.empty()) return {};
  return Parser(args).Parse();
}

namespace {

std::u16string Lines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) text += (text.empty() ? u"" : u"\n") + line;
  return text;
}

// Finding nothing to cancel still ends as Done, where /postpone answers NoTask.
CommandReply Cancel(const Command& command, TaskBoard& board) {
  using enum CommandOutcome;
  if (command.all) {
    if (board.ArmedCount() == 0 && board.List().empty()) return {Done, std::u16string(T().noTaskAnswer)};
    NotStored notStored = board.RemoveAll(Origin::Command);
    return {Done, std::u16string(T().taskStopped), false, std::move(notStored)};
  }
  TaskScheduler* scheduler = board.Find(command.name);
  // Without a name the task must be armed to be cancelled; a named one is removed even when it is
  // not armed.
  if (!scheduler || (command.name.empty() && !scheduler->Armed())) return {Done, std::u16string(T().noTaskAnswer)};
  NotStored notStored =
      command.name.empty() ? scheduler->CancelTask(CancelFrom::MainWindow, Origin::Command)
                           : board.RemoveNamed(command.name, Origin::Command);
  return {Done, std::u16string(T().taskStopped), false, std::move(notStored)};
}

// Every refusal but the one for too many tasks comes before the board is asked to start anything.
// The unnamed scheduler answers what can be carried out, runs or is open, for a named task too.
CommandReply Arm(const Command& command, TaskBoard& board, const Clock& clock) {
  TaskScheduler& unnamed = board.Unnamed();
  if (!unnamed.CanCarryOut(command.task.action)) return ::BadCommandLine(T().hibernateOff);
  // A program that is not there would end at once, and so would a
  // window: most likely a name mistyped.
  const TriggerTakes takes = TriggerKindOf(command.task.trigger).takes;
  if (takes == TriggerTakes::Program && !unnamed.IsRunning(command.task.program)) {
    return ::BadCommandLine(Format(T().programNotRunning, {ProgramName(command.task.program)}));
  }
  if (takes == TriggerTakes::Window && !unnamed.IsOpen(command.task.window)) {
    return ::BadCommandLine(Format(T().windowNotOpen, {command.task.window}));
  }
  if (!command.name.empty() && board.NamedAside()) {
    return {CommandOutcome::RefusedByPolicy, std::u16string(T().userTasksHeld)};
  }
  Task task = command.task;
  // The date is taken now, not when the command was parsed.
  if (command.at) task.clockTime = OnDayOf(clock.Now(), *command.at);
  std::optional<NotStored> notStored =
      command.name.empty() ? unnamed.StartTask(task, Origin::Command) : board.StartNamed(command.name, task, Origin::Command);
  // No value means that the task was not taken on; a value, even an empty one, means that it was,
  // and goes into the warning.
  if (!notStored) return TooManyTasks();
  return {CommandOutcome::Done, board.Describe(command.name), false, std::move(*notStored)};
}

}  // namespace

CommandReply CarryOut(const Command& command, TaskBoard& board, const Clock& clock,
                      std::span<const HistoryEntry> history) {
  using enum CommandOutcome;
  const bool changes = command.kind == CommandKind::Arm || command.kind == CommandKind::Cancel ||
                       command.kind == CommandKind::Postpone;
  // The unnamed task's lock holds back changes to named tasks as well; commands that just tell
  // something pass.
  if (changes && board.Unnamed().Locked()) return {RefusedByPolicy, std::u16string(T().lockedAnswer)};
  switch (command.kind) {
    case CommandKind::Help:
      return {Done, std::u16string(CommandLineHelp())};
    case CommandKind::Tray:
      return {Done, u""};
    case CommandKind::Status: {
      // Without a name one armed task on the whole board is enough for Done; with a name, that
      // task itself must be armed.
      if (command.name.empty()) return {board.ArmedCount() > 0 ? Done : NoTask, board.Describe()};
      const TaskScheduler* scheduler = board.Find(command.name);
      if (!scheduler) return {NoTask, std::u16string(T().noTaskAnswer)};
      return {scheduler->Armed() ? Done : NoTask, board.Describe(command.name)};
    }
    case CommandKind::List: {
      const std::vector<std::u16string> lines = board.List();
      return {lines.empty() ? NoTask : Done, lines.empty() ? std::u16string(T().noTaskAnswer) : Lines(lines)};
    }
    case CommandKind::History:
      return HistoryReply(history);
    case CommandKind::Cancel:
      return Cancel(command, board);
    case CommandKind::Postpone: {
      TaskScheduler* scheduler = command.name.empty() ? &board.Leader() : board.Find(command.name);
      if (!scheduler || !scheduler->Armed()) return {NoTask, std::u16string(T().noTaskAnswer)};
      // The task picked may be another than the unnamed one tested above, so its own lock is
      // tested too.
      if (scheduler->Locked()) return {RefusedByPolicy, std::u16string(T().lockedAnswer)};
      if (!scheduler->CanPostpone()) return {NoTask, std::u16string(T().idleNotPostponed)};
      NotStored notStored = scheduler->Postpone(command.postponeMinutes, Origin::Command);
      // Described after the postponing, so that the answer tells the new state.
      const std::u16string status = command.name.empty() ? board.Describe() : board.Describe(command.name);
      return {Done, status, false, std::move(notStored)};
    }
    case CommandKind::Arm:
      return Arm(command, board, clock);
  }
  // Here BadCommandLine is the outcome brought in by `using enum`, which hides the function of
  // that name. Reached just for a kind outside the enum.
  return {BadCommandLine, u""};
}

// Keeps the order it is given and does not sort, so the caller must pass the oldest entry first.
CommandReply HistoryReply(std::span<const HistoryEntry> history) {
  if (history.empty()) return {CommandOutcome::NoTask, std::u16string(T().noHistory)};
  std::vector<std::u16string> lines;
  for (const HistoryEntry& entry : history) lines.push_back(HistoryLine(entry));
  return {CommandOutcome::Done, Lines(lines)};
}

CommandReply BadCommandLine(std::u16string_view error) {
  return {CommandOutcome::BadCommandLine, Format(T().seeHelp, {error})};
}

// Has the same exit code as a bad command line, 2, but is marked as failed.
CommandReply TooManyTasks() {
  return {CommandOutcome::TooManyTasks, std::u16string(T().tooManyTasks), true};
}

// The text starts as "not done" and is replaced for three outcomes when nothing failed, so a
// failure or a bad command line keeps it.
CommandReply ReplyWithoutText(CommandOutcome outcome, bool failed) {
  std::u16string_view text = T().notDoneAnswer;
  if (!failed && outcome == CommandOutcome::Done) text = T().doneAnswer;
  if (!failed && outcome == CommandOutcome::NoTask) text = T().noTaskAnswer;
  if (!failed && outcome == CommandOutcome::RefusedByPolicy) text = T().lockedAnswer;
  return {outcome, std::u16string(text), failed};
}

std::u16string_view CommandLineHelp() {
  return T().help;
}
