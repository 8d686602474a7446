#pragma once

#include <cstdint>
#include <string_view>

#include "DateTime.h"
#include "DueMoment.h"
#include "Platform.h"
#include "PowerActions.h"
#include "Registry.h"
#include "Sundrevel_data.h"
#include "TaskPolicy.h"
#include "TaskStore.h"
#include "TaskTexts.h"

// Posted to the main window, with both parameters 0, when a task was armed
// or cancelled.
constexpr unsigned WM_TASKSTART = 0x0400 + 200;  // WM_USER + 200
constexpr unsigned WM_TASKSTOP = 0x0400 + 201;   // WM_USER + 201

// What the main window shows of the task, and its countdown timer.
class TaskDisplay {
 public:
  virtual ~TaskDisplay() = default;
  virtual void ShowDueTime(std::u16string_view text) = 0;   // lb_lasttime
  virtual void ShowAction(std::u16string_view text) = 0;    // lb_action
  virtual void ShowTimeLeft(std::u16string_view text) = 0;  // lb_lefttime
  virtual void ShowHint(std::u16string_view text) = 0;      // the tray icon's hint
  // What the task repeats on or waits for where its due time does not say
  // it ("工作日", "无人操作 30 分钟"); empty for a task of today or of every
  // day, and while none is armed.
  virtual void ShowRepeat(std::u16string_view text) = 0;
  // A balloon at the tray icon; one asked for while the icon is not there
  // yet is held until it is.
  virtual void ShowNotice(const Notice& notice) = 0;
  // The task changed: a balloon still held would tell of what is past.
  virtual void ForgetNotice() = 0;
  // The next tick comes this many milliseconds from now (1 to 1000),
  // whether the timer runs or not.
  virtual void ScheduleTick(unsigned milliseconds) = 0;
  virtual void StopTimer() = 0;
};

class MessagePoster {
 public:
  virtual ~MessagePoster() = default;
  // Queues the message; the main window handles it when its loop gets there.
  virtual void PostToMainWindow(unsigned message) = 0;
};

// Everything the scheduling needs of the system around it.
struct TaskServices {
  const Clock& clock;
  const TimeFormat& timeFormat;
  TaskDisplay& display;
  MessagePoster& poster;
  PowerActions& power;
  TaskStore& store;
};

// The user's choices for a new task.
struct TaskChoice {
  bool everyDay = false;       // repeats, on `days`
  bool useClockTime = false;  // the clock time, or the minutes from now
  TDateTime clockValue = 0.0;  // only its time of day counts
  int minutes = 30;            // 5 to 360; the caller holds it there
  std::int32_t action = actShutdown;
  WeekDays days = AllWeekDays;  // at least one
  bool whenIdle = false;        // `minutes` with nobody at the computer
};

enum class CancelFrom { SettingsWindow, MainWindow };

// Arms, counts down, fires and cancels the one task. The record is stored
// whenever it changes for good, so a task survives a forced shutdown.
class TaskScheduler {
 public:
  TaskScheduler(TShutData& task, const TaskServices& services);

  // Arms the task and posts WM_TASKSTART. A clock time means its next
  // occurrence: today, or tomorrow when it is already past.
  void StartTask(const TaskChoice& choice);

  // Disarms the task for good, every-day or not. From the settings window the
  // main window hears of it through WM_TASKSTOP; from the main window it goes
  // idle at once, and nothing happens when no task is armed. A locked
  // policy's task is not disarmed.
  void CancelTask(CancelFrom origin);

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

  // Once at start-up, after the task was loaded. Brings an armed task's due
  // moment to its next occurrence (a postponed moment still ahead is kept),
  // posts WM_TASKSTART and says so in a balloon (unless `quietly`: the task
  // given back when a policy went). True when a task was resumed: the
  // program then starts in the tray, its window hidden.
  [[nodiscard]] bool ResumeTask(bool quietly = false);

  // Moves the armed task's moment later by `minutes` of real time: this
  // moment only, as an every-day task goes back to its usual time the next
  // day. The warning comes again before the new moment.
  void Postpone(int minutes);
  // An every-day task leaves out the moment it counts down to and goes on
  // to its next day.
  void SkipOnce();
  bool Armed() const { return task_.Enabed; }
  // A task that waits for nobody at the computer is put off by anyone who
  // is there: it has no moment to move.
  bool CanPostpone() const { return task_.Enabed && task_.IdleMinutes == 0 && !Locked(); }
  bool CanSkipOnce() const { return CanPostpone() && task_.EveryDay; }

  // Each timer tick: shows the time left, and carries out the action once
  // due. An every-day task then goes on to its next day; a today-only one
  // stops. Each tick is aimed just past the next whole second of the time
  // left. A due moment noticed more than MissedBy late is skipped, with a
  // balloon that says why. WarningAhead before a shutdown, restart or sleep
  // (or at once when less is left) a balloon tells what is coming. While
  // the moment is at most KeepAwakeAhead away, the computer does not go to
  // sleep by itself.
  void TaskTick();
  // The computer woke up, or the clock was set: looked at at once.
  void TimeChanged();

  void WMTaskStart();
  void WMTaskStop();

  static constexpr Milliseconds MissedBy = 2 * 60 * 1000;
  static constexpr Milliseconds WarningAhead = 60 * 1000;
  static constexpr Milliseconds KeepAwakeAhead = 6 * 60 * 60 * 1000;
  static constexpr int LongestPostpone = 360;  // minutes

 private:
  void Fire(Milliseconds remaining);
  void Skip(const ClockReading& now, SkipReason reason);
  void RunAction();
  void GoOnToNextDay(const ClockReading& now);
  // The task's next moment with the clock time of `due`: on one of its
  // days, for a task that repeats.
  TDateTime NextMoment(TDateTime due, TDateTime now, bool strictlyLater) const;
  // A task that waits for nobody at the computer counts only on its days,
  // and a quiet spell cut short by sleep starts again.
  void KeepQuietSpell(const ClockReading& now);
  void FollowWallClock(const ClockReading& now);
  void ShowTimeLeft(Milliseconds remaining);
  void WarnIfSoon(Milliseconds remaining);
  void ScheduleTick(Milliseconds remaining);
  void ShowIdle();
  void Arm(const ClockReading& now, const TaskChoice& choice);
  // Every change of the user's own task is stored at once; a policy's task
  // never is.
  void Store();
  // From `now` on the task counts down afresh: the balloon held, the
  // warning given and the second shown belong to what it was before.
  void Restart(const ClockReading& now);
  void SetAwake(bool awake);

  TShutData& task_;
  TaskServices services_;
  DueMoment due_;
  Milliseconds lastLook_ = 0;  // steady time of the last tick
  Milliseconds shownSeconds_ = -1;  // the whole seconds left on display
  bool warned_ = false;  // the balloon before the action was shown
  bool awake_ = false;   // the computer is kept awake for the task
  std::optional<TaskPolicy> policy_;  // the task is the administrator's
};
