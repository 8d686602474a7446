#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "EventLogSink.h"
#include "HistorySinks.h"
#include "RegistryShelf.h"
#include "TaskHistory.h"
#include "TaskStore.h"
#include "Forms.h"
#include "SystemServices.h"
#include "TaskScheduler.h"
#include "WinActivityCounters.h"
#include "WinProcesses.h"
#include "WinWindows.h"
#include "WinPowerActions.h"
#include "WinRegistry.h"

// The task's side of the program: the record and its store, the scheduler
// and the system's services it runs on, the administrator's policy,
// commands from other starts of the program, and the store at the end. The
// windows are views of it: each shows its part of what the scheduler shows
// (the main window its labels, the tray and the timer; the warning window
// the warning).
class TaskHost : private TaskViewer, private MessagePoster {
 public:
  // `mainWindow` hears of tasks armed and cancelled; the application window
  // turns the display off.
  explicit TaskHost(TForm& mainWindow);
  ~TaskHost() override;
  TaskHost(const TaskHost&) = delete;
  TaskHost& operator=(const TaskHost&) = delete;

  void AddView(TaskViewer& view);
  void RemoveView(TaskViewer& view);
  // Makes the warning window when it is first wanted.
  std::function<void()> MakeWarningView;

  // The unnamed task's scheduler, which the settings window sets and the
  // administrator's policy takes.
  TaskScheduler& Scheduler() { return board_->Unnamed(); }
  TaskBoard& Board() { return *board_; }
  const TShutData& Task() const { return *task_; }
  const Clock& TaskClock() const { return clock_; }
  Registry& UserRegistry() { return registry_; }
  Registry& MachineRegistry() { return machineRegistry_; }
  // What became of the tasks, kept in the user's registry.
  const HistoryLog& History() const { return history_; }

  // Loads the user's tasks and takes up the administrator's, or resumes the
  // user's own when there is none. True when a task was taken up: the
  // program then starts in the tray. When the user's own record cannot be
  // read, the administrator's task is taken up all the same and the load's
  // error thrown; a named task that cannot be read is said in a balloon,
  // and the others run. The moments missed, refused or not carried out
  // since the program last started are said in a balloon.
  bool Start();
  // Windows says that Group Policy changed.
  void PolicyChanged();

  // What the user does from a window or the tray menu. A change that could
  // not be stored is said in a balloon.
  void Postpone(int minutes);
  void SkipOnce();
  void Stop();
  // From the list of every task: the task of `name` stopped (the unnamed
  // one stays, stopped; a named one is forgotten), or a named one turned
  // off or on.
  void Remove(std::u16string_view name);
  void TurnOn(std::u16string_view name, bool on);

  // Carries out a command line handed over by another start of the
  // program, or the command this copy was started with.
  CommandReply RunCommand(const std::vector<std::u16string>& args);
  CommandReply RunCommand(const ::Command& command);

  // The program ends, or the session: the user's own task is kept as it
  // stands; the administrator's never is.
  void StoreAtExit();

 private:
  // Arms the administrator's tasks when there are some, or gives the
  // user's own back when they went; a policy that cannot be taken is
  // reported once. True while the first of them holds the unnamed task's
  // place.
  bool TakeUpPolicy();
  // The policy's minutes, or the user's own (a bad value is reported), or
  // the default.
  void SetWarningMinutes();
  void SayIfNotStored(const NotStored& notStored);
  // The named tasks run while no policy holds, or beside one that lets them.
  bool TakeUpNamedTasks();
  // A damaged history is said once; what went undone since the last start
  // is told; this start is kept.
  void TellHistory(const std::optional<std::u16string>& damaged, TDateTime lastStart);

  // What the scheduler shows goes to every view.
  void ShowTask(const TaskView& view) override;
  void ShowNotice(const Notice& notice) override;
  void ForgetNotice() override;
  void ScheduleTick(unsigned milliseconds) override;
  void StopTimer() override;
  void PostToMainWindow(unsigned message) override;

  // A view may come or go while another shows: each one there when the
  // showing began is told, while it is still there.
  template <typename Tell>
  void ToViews(const Tell& tell) {
    const std::vector<TaskViewer*> views = views_;
    for (TaskViewer* view : views) {
      if (std::find(views_.begin(), views_.end(), view) != views_.end()) tell(*view);
    }
  }

  TForm& mainWindow_;
  std::vector<TaskViewer*> views_;
  unsigned shownViews_ = 0;  // how many values the views were given
  std::u16string reportedPolicyError_;
  bool policyTasks_ = false;  // administrator's tasks run beside the unnamed task

  LocalClock clock_;
  LocaleTimeFormat timeFormat_;
  WinRegistry registry_;
  WinRegistry machineRegistry_{HKEY_LOCAL_MACHINE};
  SystemWindowsVersion windows_;
  SystemPowerCalls powerCalls_;
  WinPowerActions power_;
  WinActivityCounters activity_;
  WinProcesses processes_;
  WinWindows desktop_;
  TaskStore store_{registry_, windows_};
  RegistryShelf shelf_{registry_};
  HistoryLog history_{registry_};
  HistorySinks historySinks_{history_, WindowsEventLog()};
  std::unique_ptr<TShutData> task_;
  std::unique_ptr<TaskBoard> board_;
};
