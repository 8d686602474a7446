/*
 * Ties the tasks to the system's services and to the windows that show them. Start reads the
 * history, the record, the policy, the warning minutes and the named tasks, in that order;
 * PolicyChanged repeats the policy's part. What the user does goes to the board, and a change that
 * could not be stored comes back as text for a notice. What the board shows returns through the
 * viewer methods here and is passed on to the registered views.
 */
#include "TaskHost.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "ErrorReport.h"
#include "HistoryTexts.h"

// The board keeps working with the record and services handed over here, so they are declared
// before board_ and outlive it. Without an Application the power actions get no window.
TaskHost::TaskHost(TForm& mainWindow)
    : mainWindow_(mainWindow),
      power_(powerCalls_, Application ? Application->Handle() : nullptr),
      task_(std::make_unique<TShutData>()),
      board_(std::make_unique<TaskBoard>(
          *task_,
          TaskServices{clock_, timeFormat_, *this, *this, power_, store_, activity_, processes_, desktop_, historySinks_},
          shelf_)) {
  ShutData = task_.get();
}

TaskHost::~TaskHost() {
  // Cleared before the members go, so that ShutData does not point at a destroyed record.
  ShutData = nullptr;
}

void TaskHost::AddView(TaskViewer& view) {
  views_.push_back(&view);
}

void TaskHost::RemoveView(TaskViewer& view) {
  std::erase(views_, &view);
}

bool TaskHost::Start() {
  // The administrator's task and the named ones hold even when the
  // unnamed task's record cannot be read.
  std::exception_ptr unreadable;
  const std::optional<std::u16string> damaged = history_.Load();
  // Read before TellHistory, whose MarkStart records the present start.
  const TDateTime lastStart = history_.LastStart();
  try {
    store_.Load(*task_);
  } catch (...) {
    unreadable = std::current_exception();
  }
  // The user's own tasks wait while the administrator's holds.
  const bool policy = TakeUpPolicy();
  SetWarningMinutes();
  // The record is resumed only when it was read and no policy took its place.
  const bool resumed = !policy && !unreadable && Scheduler().ResumeTask();
  // A statement of its own: inside the return's || chain, a task already resumed would keep the
  // named ones from loading.
  const bool named = TakeUpNamedTasks();
  TellHistory(damaged, lastStart);
  // Thrown last, when the policy and the named tasks are already running. The caller then gets no
  // result.
  if (unreadable) std::rethrow_exception(unreadable);
  return policy || policyTasks_ || resumed || named;
}

void TaskHost::TellHistory(const std::optional<std::u16string>& damaged, TDateTime lastStart) {
  const TDateTime now = clock_.Now();
  if (damaged) ShowException(AppError(*damaged));
  if (const std::optional<Notice> untold = UntoldNotice(history_.Entries(), lastStart, now)) ShowNotice(*untold);
  // Marked after the notice is worked out, so the next start looks back only to this moment.
  history_.MarkStart(now);
}

bool TaskHost::TakeUpNamedTasks() {
  // A policy in the unnamed task's place keeps the named tasks unloaded; TakeUpPolicy calls again
  // once it ends.
  if (Scheduler().Policy()) return false;
  const TaskBoard::Loaded loaded = board_->LoadNamed();
  for (const std::u16string& error : loaded.errors) {
    ShowNotice({std::u16string(CurrentTexts().namedTaskUnreadableTitle), error});
  }
  return loaded.resumed;
}

void TaskHost::PolicyChanged() {
  TakeUpPolicy();
  SetWarningMinutes();
}

bool TaskHost::TakeUpPolicy() {
  TaskPolicies policies = ReadTaskPolicies(machineRegistry_, registry_);
  // A hibernation that the computer cannot do is no task.
  std::erase_if(policies.tasks, [&](const PolicyTask& task) {
    const bool refused = !Scheduler().CanCarryOut(task.policy.action);
    if (refused) policies.errors.push_back(std::u16string(CurrentTexts().hibernateOff));
    return refused;
  });
  // Unless the user's own tasks may run beside them, the first of the
  // administrator's tasks takes the unnamed task's place, as it always has.
  std::optional<TaskPolicy> first;
  // With tasks A and B and no user tasks allowed, A takes the unnamed place and B goes to the
  // board. With user tasks allowed, both go to the board and first stays empty.
  if (!policies.allowUserTasks && !policies.tasks.empty()) {
    first = policies.tasks.front().policy;
    policies.tasks.erase(policies.tasks.begin());
  }
  if (first) {
    // A policy read again unchanged is not applied again, so the armed task is left as it is.
    if (Scheduler().Policy() != first) {
      Scheduler().ApplyPolicy(*first);
      board_->SetNamedAside();
    }
  } else if (Scheduler().Policy()) {
    // Must come before TakeUpNamedTasks, which loads nothing while a policy is held.
    Scheduler().EndPolicy();
    *task_ = TShutData{};
    store_.Load(*task_);
    (void)Scheduler().ResumeTask(true, Origin::Policy);
    TakeUpNamedTasks();
  }
  board_->SetPolicyTasks(policies.tasks);
  std::u16string errors;
  for (const std::u16string& error : policies.errors) errors += (errors.empty() ? u"" : u"\n") + error;
  if (!errors.empty() && errors != reportedPolicyError_) ShowNotice(PolicyRefusedNotice(errors));
  // Kept even when empty, so an error that went away and came back is told again.
  reportedPolicyError_ = errors;
  // The task moved to the unnamed place is no longer counted here, which is why Start also looks
  // at the returned value.
  policyTasks_ = !policies.tasks.empty();
  return first.has_value();
}

void TaskHost::SetWarningMinutes() {
  int minutes = TaskScheduler::DefaultWarningMinutes;
  // A policy's minutes go first, then the user's value. The default stays when that value is
  // absent or cannot be read.
  if (const auto& policy = Scheduler().Policy()) {
    minutes = policy->warnMinutes;
  } else {
    try {
      minutes = ReadWarnMinutes(*registry_.OpenForReading(TaskKeyPath)).value_or(minutes);
    } catch (const RegistryError& error) {
      ShowException(error);  // the task goes on, warned of as by default
    }
  }
  board_->SetWarningMinutes(minutes);
}

// The tray menu and the main window act on the task they show.
void TaskHost::Postpone(int minutes) {
  SayIfNotStored(board_->Leader().Postpone(minutes));
}

void TaskHost::SkipOnce() {
  SayIfNotStored(board_->Leader().SkipOnce());
}

void TaskHost::Stop() {
  SayIfNotStored(board_->Leader().CancelTask(CancelFrom::MainWindow));
}

void TaskHost::Remove(std::u16string_view name) {
  SayIfNotStored(name.empty() ? board_->Unnamed().CancelTask(CancelFrom::MainWindow) : board_->RemoveNamed(name));
}

void TaskHost::TurnOn(std::u16string_view name, bool on) {
  SayIfNotStored(board_->TurnOn(name, on));
}

void TaskHost::SayIfNotStored(const NotStored& notStored) {
  if (!notStored.empty()) ShowNotice({std::u16string(CurrentTexts().notStoredTitle), notStored});
}

CommandReply TaskHost::RunCommand(const std::vector<std::u16string>& args) {
  const ParsedCommand parsed = ParseCommandLine(args);
  return parsed.command ? RunCommand(*parsed.command) : BadCommandLine(parsed.error);
}

CommandReply TaskHost::RunCommand(const ::Command& command) {
  // An error becomes a reply, so that whoever gave the command gets an answer.
  try {
    return CarryOut(command, *board_, clock_, history_.Entries());
  } catch (const std::exception& error) {
    return {CommandOutcome::NoTask, ErrorReportText(error), true};
  }
}

void TaskHost::StoreAtExit() {
  // Under a policy the record is the administrator's, and saving it would replace the user's own.
  if (!Scheduler().Policy()) store_.SaveAtExit(*task_);
}

// A view's showing can let sent messages run, and a newer value shown
// meanwhile has gone to every view: the older one goes no further.
void TaskHost::ShowTask(const TaskView& view) {
  // The maker is cleared before it runs, so a nested showing cannot make a second window. It runs
  // before the list of views is copied, so a view it adds gets this warning too.
  if (view.warning && MakeWarningView) std::exchange(MakeWarningView, nullptr)();
  // If showing 5 reaches the first view and sets off showing 6, both views get 6; back in 5, the
  // numbers differ and the second view is skipped.
  const unsigned showing = ++shownViews_;
  ToViews([&](TaskViewer& viewer) {
    if (shownViews_ == showing) viewer.ShowTask(view);
  });
}

void TaskHost::ShowNotice(const Notice& notice) {
  ToViews([&](TaskViewer& viewer) { viewer.ShowNotice(notice); });
}

void TaskHost::ForgetNotice() {
  ToViews([](TaskViewer& viewer) { viewer.ForgetNotice(); });
}

void TaskHost::ScheduleTick(unsigned milliseconds) {
  ToViews([=](TaskViewer& viewer) { viewer.ScheduleTick(milliseconds); });
}

void TaskHost::StopTimer() {
  ToViews([](TaskViewer& viewer) { viewer.StopTimer(); });
}

void TaskHost::PostToMainWindow(unsigned message) {
  // The constructor's window serves until the application has a main form. Posting returns at
  // once, so the message is handled after the present call.
  TForm* main = Application && Application->MainForm() ? Application->MainForm() : &mainWindow_;
  PostMessageW(main->Handle(), message, 0, 0);
}
