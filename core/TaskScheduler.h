#pragma once

#include <cstdint>
#include <string_view>

#include "ComputerActivity.h"

#include "DateTime.h"
#include "History.h"
#include "HistorySinks.h"
#include "Platform.h"
#include "PowerActions.h"
#include "Registry.h"
#include "Sundrevel_data.h"
#include "Task.h"
#include "TaskPolicy.h"
#include "TaskKeeper.h"
#include "TaskTexts.h"
#include "TaskTrigger.h"
#include "TaskView.h"
#include "TaskViewPublisher.h"

// Posted to the main window, with both parameters 0, when a task was armed
// or cancelled.
constexpr unsigned WM_TASKSTART = 0x0400 + 200;  // WM_USER + 200
constexpr unsigned WM_TASKSTOP = 0x0400 + 201;   // WM_USER + 201

// Everything the scheduling needs of the system around it.
struct TaskServices {
  const Clock& clock;
  const TimeFormat& timeFormat;
  TaskViewer& viewer;
  MessagePoster& poster;
  PowerActions& power;
  TaskKeeper& store;
  ActivityCounters& activity;  // read only while a task waits for a quiet computer
  Processes& processes;        // looked at only while a task waits for a program
  Windows& windows = NoWindows();  // looked at only while a task waits for a window to close
  HistorySink& history = NoHistory();  // what became of each moment, and each change of the task
};

// Where a task is stopped from. Turned off, it stays as it is, unarmed, to
// be turned on again.
enum class CancelFrom { SettingsWindow, MainWindow, TurnedOff };

// A task in words, part by part: "22:00:00" or what it waits for, its days
// ("今天" for a task of today), its action, and the time left.
struct TaskSummary {
  std::u16string when, days, action, timeLeft;
  bool armed = false;
};

// What became of storing a change of the user's own task: empty when it was
// stored; otherwise what the user is told (the task runs, but does not come
// back after a restart, and why).
using NotStored = std::u16string;

// Arms, counts down, fires and cancels the one task. The record is stored
// whenever it changes for good, so a task survives a forced shutdown.
//
// Each operation settles the task before anything is shown: showing can let
// sent messages run, and an operation that one of them starts (a command, a
// policy change) then finds the task as it stands, and what is shown after
// it is what it showed.
class TaskScheduler {
 public:
  TaskScheduler(TShutData& task, const TaskServices& services);

  // Arms the task and posts WM_TASKSTART. A clock time means its next
  // occurrence: today, or tomorrow when it is already past. A task that
  // could not be stored is armed all the same, for this run.
  // `origin` is where the task was set, for the history.
  [[nodiscard]] NotStored StartTask(const Task& chosen, Origin origin = Origin::SettingsWindow);

  // Disarms the task for good, every-day or not. From the settings window the
  // main window hears of it through WM_TASKSTOP; from the main window it goes
  // idle at once, and nothing happens when no task is armed. A locked
  // policy's task is not disarmed.
  // The history has it from `origin`; Origin::None: from where `from` says
  // (the main window's is the tray's).
  [[nodiscard]] NotStored CancelTask(CancelFrom from, Origin origin = Origin::None);

  // The administrator's task: armed in place of the user's own, which stays
  // stored as it is; stopped or postponed (unless locked) for this run only.
  // It says so in a balloon.
  void ApplyPolicy(const TaskPolicy& policy);
  // The policy went: its task is disarmed, and the user's own, loaded
  // again by the caller, counts from now on (ResumeTask brings it back).
  void EndPolicy();
  const std::optional<TaskPolicy>& Policy() const { return policy_; }
  bool Locked() const { return policy_ && policy_->locked; }

  // "每天 22:00:00 关机，还剩 0:59:59。", or that there is no task.
  std::u16string Describe() const;
  TaskSummary Summary() const;

  // Once at start-up, after the task was loaded. Brings an armed task's due
  // moment to its next occurrence (a postponed or skipped moment still
  // ahead is kept while it lies at most one repeat past the usual moment it
  // stands in for), posts WM_TASKSTART and says so in a balloon (unless
  // `quietly`: the task given back when a policy went). True when a task
  // was resumed: the program then starts in the tray, its window hidden.
  // A moment that went by while the program was not running is recorded as
  // missed; the task as armed from `origin`.
  [[nodiscard]] bool ResumeTask(bool quietly = false, Origin origin = Origin::Logon);

  // Moves the armed task's moment later by `minutes` of real time: this
  // moment only, as a repeating task goes back to its usual time the next
  // day. The warning comes again before the new moment.
  [[nodiscard]] NotStored Postpone(int minutes, Origin origin = Origin::Tray);
  // A repeating task leaves out the moment it counts down to and goes on to
  // its next day; stored as a postponement is, so that the moment left out
  // stays left out after a restart, and a copy that knows nothing of it
  // reads a task of today, which it never arms.
  [[nodiscard]] NotStored SkipOnce(Origin origin = Origin::Tray);
  bool Armed() const { return task_.Enabed; }
  // The task as it stands, armed or not: what a window that edits it shows.
  const TShutData& Record() const { return task_; }
  // Real time left until the armed task's moment; none while it is not
  // armed or waits for what brings its moment.
  std::optional<Milliseconds> TimeLeft() const { return TimeLeft(Now()); }
  std::optional<Milliseconds> TimeLeft(const ClockReading& now) const;
  // What the hint says of the task beside its days: its name, and how many
  // other tasks are armed. Shown from the next second on. Told every
  // second, and the same nearly always: kept in the strings' own room.
  void SetHintNote(std::u16string_view name, std::u16string_view others) {
    hintName_.assign(name);
    hintOthers_.assign(others);
  }
  // Whether the computer can do `action`: hibernation may be turned off.
  bool CanCarryOut(std::int32_t action) const;
  bool IsRunning(const AwaitedProgram& program) const;
  // Whether a window whose title holds `title` is open.
  bool IsOpen(std::u16string_view title) const;
  // A task that waits for nobody at the computer is put off by anyone who
  // is there: it has no moment to move. A locked policy's task has one, but
  // the user may not move it.
  bool HasMovableMoment() const { return task_.Enabed && trigger_->HasMoment(); }
  bool HasSkippableMoment() const { return HasMovableMoment() && task_.EveryDay(); }
  bool CanPostpone() const { return HasMovableMoment() && !Locked(); }
  bool CanSkipOnce() const { return HasSkippableMoment() && !Locked(); }

  // Each timer tick: shows the time left, and carries out the action once
  // due. A repeating task then goes on to its next day; a today-only one
  // stops. Each tick is aimed just past the next whole second of the time
  // left. A due moment noticed more than MissedBy late is skipped, with a
  // balloon that says why. From the warning window's minutes before a
  // action that warns (a quiet spell's last minute, until someone
  // breaks the spell) the warning window counts down; WarningAhead
  // before it (or at once when less is left) a balloon tells what is
  // coming. While the moment is at most KeepAwakeAhead away, on a day the
  // task counts, the computer does not go to sleep by itself, unless all
  // the task does is turn the display off. An action that Windows did not
  // carry out is said, and the task goes on as after one it did. A
  // shutdown, restart or log off that Windows took while the program still
  // runs SessionEndWait later did not happen: it is said, and asked once
  // more.
  void TaskTick();
  // The clock was set: looked at at once.
  void TimeChanged();
  // The computer woke up: looked at at once, and a quiet spell starts again,
  // since nobody could use the computer while it slept.
  void PowerResumed();

  void WMTaskStart();
  void WMTaskStop();

  // How long before an action that warns the warning window comes.
  void SetWarningMinutes(int minutes);
  static constexpr int DefaultWarningMinutes = 5;

  static constexpr Milliseconds MissedBy = 2 * 60 * 1000;
  static constexpr Milliseconds WarningAhead = 60 * 1000;
  // A quiet spell's warning window comes in its last minute only.
  static constexpr Milliseconds SpellWarningWindowAhead = 60 * 1000;
  static constexpr Milliseconds KeepAwakeAhead = 6 * 60 * 60 * 1000;
  // Ticks further apart than this mean the computer slept, or the program
  // was held up: a quiet spell starts again.
  static constexpr Milliseconds TickGap = 5 * 1000;
  // From the end of the program (or the close of the window) a task waits
  // for to its moment.
  static constexpr Milliseconds AfterProgramEnd = 60 * 1000;
  static constexpr int LongestPostpone = 360;  // minutes
  static constexpr Milliseconds SessionEndWait = 2 * 60 * 1000;

 private:
  // Runs one operation of the scheduler: what it shows is published once
  // it has settled the task.
  template <typename Body>
  auto Operation(Body body);
  void Fire(Milliseconds remaining);
  // After the action: a repeating task goes on, a task of today ends.
  void FireDone(Milliseconds remaining);
  void Skip(const ClockReading& now, SkipReason reason);
  // What became of the task's moment, or of the task, goes to the history.
  void Record(std::int32_t action, Outcome outcome, Origin origin, TDateTime moment, std::u16string reason = {},
              int minutes = 0);
  // A session's end that Windows took and that did not come.
  void LookForSessionEnd(const ClockReading& now);
  PowerOutcome RunAction();
  void GoOnToNextDay(const ClockReading& now);
  // The task's next moment with the clock time of `due`: on one of its
  // days, for a task that repeats.
  TDateTime NextMoment(TDateTime due, TDateTime now, bool strictlyLater) const;
  // A postponed or skipped moment, against its usual one.
  HeldMoment Held() const;
  TDateTime UsualMomentBefore(TDateTime usual, TDateTime held) const;
  bool CountsToday(const ClockReading& now) const;
  void Tick(const ClockReading& now);
  void FollowWallClock(const ClockReading& now);
  // A new due time ends what the last action's failure said.
  void ShowDueTime(std::u16string text);
  void ShowTimeLeft(Milliseconds remaining);
  void WarnIfSoon(Milliseconds remaining);
  void ShowWarningWindow(Milliseconds remaining);
  void EndWarningWindow();
  // How long before the moment the warning window comes.
  Milliseconds WarningWindowAhead() const;
  void ScheduleTick(Milliseconds remaining);
  void ShowIdle();
  // What the tray menu offers, as the task stands.
  void ShowOffers();
  void Arm(const ClockReading& now, const Task& chosen);
  // Every change of the user's own task is stored at once; a policy's task
  // never is.
  NotStored Store();
  // The same, where no caller can tell the user: a balloon does.
  void StoreOrSay();
  // From `now` on the task counts down afresh: the balloon held, the
  // warning given and the second shown belong to what it was before.
  void Restart(const ClockReading& now);
  void SetAwake(bool awake);
  // The clocks; what a trigger watches besides, it looks at itself.
  ClockReading Now() const;
  std::unique_ptr<TaskTrigger> TriggerFromRecord(const ClockReading& now);
  // The moment in words: its clock time `time`, or what it waits for.
  std::u16string WhenText(TDateTime time) const;
  // While the trigger waits for what brings the moment (the awaited
  // program runs, the awaited window is open), and once it knows the moment.
  void ShowWaiting(const ClockReading& now);
  void MomentKnown(const ClockReading& now);

  TShutData& task_;
  TaskServices services_;
  TaskViewPublisher display_;
  std::unique_ptr<TaskTrigger> trigger_;  // what brings the moment of the task armed last
  ComputerActivity activity_;
  bool waiting_ = false;  // the moment is not known yet
  Milliseconds lastLook_ = 0;  // steady time of the last tick
  Milliseconds shownSeconds_ = -1;  // the whole seconds left on display
  bool warned_ = false;  // the balloon before the action was shown
  Milliseconds warningWindowAhead_ = DefaultWarningMinutes * 60 * 1000;
  unsigned warningComings_ = 0;  // how often the warning window came
  bool awake_ = false;   // the computer is kept awake for the task
  std::optional<TaskPolicy> policy_;  // the task is the administrator's
  unsigned changes_ = 0;
  std::u16string hintName_, hintOthers_;  // counts the changes made to the task from outside a tick
  // A shutdown, restart or log off that Windows took, while the program
  // waits for the session to end.
  struct SessionEnd {
    std::int32_t action;
    TDateTime moment;
    Milliseconds askedAt;  // steady
  };
  std::optional<SessionEnd> sessionEnd_;
};
