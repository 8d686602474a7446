#include "TaskHost.h"

#include <algorithm>
#include <utility>

#include "ErrorReport.h"

TaskHost::TaskHost(TForm& mainWindow)
    : mainWindow_(mainWindow),
      power_(powerCalls_, Application ? Application->Handle() : nullptr),
      task_(std::make_unique<TShutData>()),
      scheduler_(std::make_unique<TaskScheduler>(
          *task_, TaskServices{clock_, timeFormat_, *this, *this, power_, store_, activity_, processes_, desktop_})) {
  ShutData = task_.get();
}

TaskHost::~TaskHost() {
  ShutData = nullptr;
}

void TaskHost::AddView(TaskViewer& view) {
  views_.push_back(&view);
}

void TaskHost::RemoveView(TaskViewer& view) {
  std::erase(views_, &view);
}

bool TaskHost::Start() {
  try {
    store_.Load(*task_);
  } catch (...) {
    // The administrator's task holds even when the user's own record
    // cannot be read.
    TakeUpPolicy();
    SetWarningMinutes();
    throw;
  }
  // The user's own task waits while the administrator's holds.
  const bool policy = TakeUpPolicy();
  SetWarningMinutes();
  return policy || scheduler_->ResumeTask();
}

void TaskHost::PolicyChanged() {
  TakeUpPolicy();
  SetWarningMinutes();
}

bool TaskHost::TakeUpPolicy() {
  PolicyReading reading = ReadTaskPolicy(machineRegistry_, registry_);
  if (reading.policy && !scheduler_->CanCarryOut(reading.policy->action)) {
    reading = {std::nullopt, std::u16string(CurrentTexts().hibernateOff)};
  }
  if (reading.policy) {
    if (scheduler_->Policy() != reading.policy) scheduler_->ApplyPolicy(*reading.policy);
  } else if (scheduler_->Policy()) {
    scheduler_->EndPolicy();
    *task_ = TShutData{};
    store_.Load(*task_);
    (void)scheduler_->ResumeTask(true);
  }
  if (!reading.error.empty() && reading.error != reportedPolicyError_) ShowNotice(PolicyRefusedNotice(reading.error));
  reportedPolicyError_ = reading.error;
  return reading.policy.has_value();
}

void TaskHost::SetWarningMinutes() {
  int minutes = TaskScheduler::DefaultWarningMinutes;
  if (const auto& policy = scheduler_->Policy()) {
    minutes = policy->warnMinutes;
  } else {
    try {
      minutes = ReadWarnMinutes(*registry_.OpenForReading(TaskKeyPath)).value_or(minutes);
    } catch (const RegistryError& error) {
      ShowException(error);  // the task goes on, warned of as by default
    }
  }
  scheduler_->SetWarningMinutes(minutes);
}

void TaskHost::Postpone(int minutes) {
  SayIfNotStored(scheduler_->Postpone(minutes));
}

void TaskHost::SkipOnce() {
  SayIfNotStored(scheduler_->SkipOnce());
}

void TaskHost::Stop() {
  SayIfNotStored(scheduler_->CancelTask(CancelFrom::MainWindow));
}

void TaskHost::SayIfNotStored(const NotStored& notStored) {
  if (!notStored.empty()) ShowNotice({std::u16string(CurrentTexts().notStoredTitle), notStored});
}

CommandReply TaskHost::RunCommand(const std::vector<std::u16string>& args) {
  const ParsedCommand parsed = ParseCommandLine(args);
  return parsed.command ? RunCommand(*parsed.command) : BadCommandLine(parsed.error);
}

CommandReply TaskHost::RunCommand(const ::Command& command) {
  try {
    return CarryOut(command, *scheduler_, clock_);
  } catch (const std::exception& error) {
    return {CommandOutcome::NoTask, ErrorReportText(error), true};
  }
}

void TaskHost::StoreAtExit() {
  if (!scheduler_->Policy()) store_.SaveAtExit(*task_);
}

// A view's showing can let sent messages run, and a newer value shown
// meanwhile has gone to every view: the older one goes no further.
void TaskHost::ShowTask(const TaskView& view) {
  if (view.warning && MakeWarningView) std::exchange(MakeWarningView, nullptr)();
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
  TForm* main = Application && Application->MainForm() ? Application->MainForm() : &mainWindow_;
  PostMessageW(main->Handle(), message, 0, 0);
}
