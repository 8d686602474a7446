#include "TaskScheduler.h"

#include <algorithm>
#include <cmath>

namespace {

// Steady and wall clocks drift apart a little; a due time shown on the wall
// clock is moved only when it is off by this much.
constexpr Milliseconds WallTimeTolerance = 1000;

constexpr Milliseconds MinuteSpan = 60 * 1000;

}  // namespace

TaskScheduler::TaskScheduler(TShutData& task, const TaskServices& services)
    : task_(task), services_(services) {}

void TaskScheduler::StartTask(const TaskChoice& choice) {
  if (Locked()) return;
  policy_.reset();  // the user's own task from now on
  Arm(ReadClock(services_.clock), choice);
  Store();
}

void TaskScheduler::Arm(const ClockReading& now, const TaskChoice& choice) {
  task_.EveryDay = choice.everyDay;
  task_.Days = choice.everyDay ? choice.days : AllWeekDays;
  task_.IdleMinutes = choice.whenIdle ? choice.minutes : 0;
  task_.UsualTime.reset();
  const Milliseconds span = Milliseconds{choice.minutes} * MinuteSpan;
  if (choice.whenIdle) {
    due_ = DueMoment::WhenIdle(now, span);
    task_.LastTime = LocalAt(services_.clock, now.universal + span);
  } else if (choice.useClockTime) {
    due_ = DueMoment::OnWallClock(now);
    task_.LastTime = NextMoment(choice.clockValue, now.local, false);
  } else {
    due_ = DueMoment::After(now, span);
    task_.LastTime = LocalAt(services_.clock, now.universal + span);
    // On a day it does not repeat on: at that clock time of the next one.
    if (const TDateTime next = NextMoment(task_.LastTime, task_.LastTime, false); next != task_.LastTime) {
      task_.LastTime = next;
      due_ = DueMoment::OnWallClock(now);
    }
  }
  task_.Action = choice.action;
  task_.Enabed = true;
  Restart(now);
  services_.poster.PostToMainWindow(WM_TASKSTART);
}

void TaskScheduler::ApplyPolicy(const TaskPolicy& policy) {
  policy_ = policy;
  const ClockReading now = ReadClock(services_.clock);
  Arm(now, {.everyDay = true,
            .useClockTime = true,
            .clockValue = OnDayOf(now.local, policy.at),
            .action = policy.action,
            .days = policy.days});
  services_.display.ShowNotice(
      PolicyNotice(task_.Action, DaysText(task_.Days), TimeText(task_.LastTime, services_.timeFormat), policy.locked));
}

void TaskScheduler::EndPolicy() {
  if (!policy_) return;
  policy_.reset();
  task_.Enabed = false;
  services_.display.StopTimer();
  services_.display.ForgetNotice();
  ShowIdle();
  SetAwake(false);
}

std::u16string TaskScheduler::Describe() const {
  if (!task_.Enabed) return std::u16string(CurrentTexts().noTaskAnswer);
  const ClockReading now = ReadClock(services_.clock);
  const std::u16string when =
      task_.IdleMinutes > 0 ? IdleText(task_.IdleMinutes) : TimeText(task_.LastTime, services_.timeFormat);
  return TaskStatusText(task_.Action, task_.EveryDay ? DaysText(task_.Days) : u"", when,
                        TimeLeftText(due_.Remaining(services_.clock, now, task_.LastTime)), policy_.has_value());
}

void TaskScheduler::CancelTask(CancelFrom origin) {
  if (Locked()) return;
  if (origin == CancelFrom::SettingsWindow) {
    services_.poster.PostToMainWindow(WM_TASKSTOP);
  } else {
    if (!task_.Enabed) return;
    services_.display.StopTimer();
    ShowIdle();
  }
  task_.Stop();
  shownSeconds_ = -1;
  services_.display.ForgetNotice();
  SetAwake(false);
  Store();
}

bool TaskScheduler::ResumeTask(bool quietly) {
  if (!task_.Enabed) return false;
  const ClockReading now = ReadClock(services_.clock);
  const auto withinADay = [&](TDateTime moment) { return moment >= now.local && moment - now.local <= 1.0; };
  const bool postponed = task_.UsualTime && withinADay(task_.LastTime);
  if (!postponed && task_.UsualTime) {
    task_.LastTime = *task_.UsualTime;
    task_.UsualTime.reset();
  }
  if (task_.IdleMinutes > 0) {
    const Milliseconds span = Milliseconds{task_.IdleMinutes} * MinuteSpan;
    due_ = DueMoment::WhenIdle(now, span);
    task_.LastTime = LocalAt(services_.clock, now.universal + span);
  } else {
    // A moment more than a day ahead comes from a store written while the
    // clock was wrong; the countdown cannot show whole days.
    if (!withinADay(task_.LastTime) || !postponed) task_.LastTime = NextMoment(task_.LastTime, now.local, false);
    due_ = DueMoment::OnWallClock(now);
  }
  Restart(now);
  services_.poster.PostToMainWindow(WM_TASKSTART);
  if (quietly) return true;
  const std::u16string when = task_.IdleMinutes > 0
                                  ? IdleText(task_.IdleMinutes)
                                  : TimeText(task_.UsualTime.value_or(task_.LastTime), services_.timeFormat);
  services_.display.ShowNotice(ResumedNotice(task_.Action, DaysText(task_.Days), when, task_.IdleMinutes > 0,
                                             postponed ? TimeText(task_.LastTime, services_.timeFormat) : u""));
  return true;
}

void TaskScheduler::Postpone(int minutes) {
  if (!CanPostpone()) return;
  const ClockReading now = ReadClock(services_.clock);
  const Milliseconds remaining = due_.Remaining(services_.clock, now, task_.LastTime);
  const Milliseconds span = Milliseconds{std::clamp(minutes, 1, LongestPostpone)} * MinuteSpan;
  if (task_.EveryDay && !task_.UsualTime) task_.UsualTime = task_.LastTime;
  // The moment shown moves by the span exactly. The count goes on the
  // steady clock, which wanders some ms from the wall clock between one
  // postponement and the next; the moment shown need not follow it.
  const Milliseconds shown = FirstShowing(services_.clock, task_.LastTime, now.universal);
  due_ = DueMoment::After(now, std::max<Milliseconds>(remaining, 0) + span);
  task_.LastTime = remaining >= 0 ? LocalAt(services_.clock, shown + span)
                                  : due_.WallTime(services_.clock, now, task_.LastTime);
  Restart(now);
  services_.display.ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
  TaskTick();
  Store();
}

void TaskScheduler::SkipOnce() {
  if (!CanSkipOnce()) return;
  const ClockReading now = ReadClock(services_.clock);
  const TDateTime usual = task_.UsualTime.value_or(task_.LastTime);
  task_.LastTime = NextMoment(usual, std::max(now.local, usual), true);
  task_.UsualTime.reset();
  due_ = DueMoment::OnWallClock(now);
  Restart(now);
  services_.display.ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
  TaskTick();
  Store();
}

void TaskScheduler::TaskTick() {
  if (!task_.Enabed) {
    services_.display.StopTimer();
    return;
  }
  const ClockReading now = ReadClock(services_.clock);
  if (due_.Idle()) KeepQuietSpell(now);
  const Milliseconds remaining = due_.Remaining(services_.clock, now, task_.LastTime);
  const Milliseconds sinceLastLook = now.steady - lastLook_;
  lastLook_ = now.steady;
  if (remaining < -MissedBy) {
    Skip(now, sinceLastLook > MissedBy ? SkipReason::NotRunning : SkipReason::ClockSet);
  } else if (remaining <= 0) {
    Fire(remaining);
  } else {
    ScheduleTick(remaining);
    // A tick a little early finds the same second still on display.
    if (remaining / 1000 != shownSeconds_) ShowTimeLeft(remaining);
    WarnIfSoon(remaining);
    SetAwake(remaining <= KeepAwakeAhead);
    FollowWallClock(now);
  }
}

void TaskScheduler::TimeChanged() {
  TaskTick();
}

void TaskScheduler::WMTaskStart() {
  services_.display.ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
  services_.display.ShowAction(ActionLabel(task_.Action));
  services_.display.ShowRepeat(RepeatText(task_));
  TaskTick();
}

void TaskScheduler::WMTaskStop() {
  services_.display.StopTimer();
  ShowIdle();
}

void TaskScheduler::Fire(Milliseconds remaining) {
  services_.display.ForgetNotice();
  SetAwake(false);
  RunAction();
  if (task_.EveryDay && due_.Idle()) {
    // Again once someone is back and gone again.
    const ClockReading now = ReadClock(services_.clock);
    lastLook_ = now.steady;
    due_.StartQuietSpell(now, true);
    ShowTimeLeft(remaining);
    ScheduleTick(due_.Remaining(services_.clock, now, task_.LastTime));
  } else if (task_.EveryDay) {
    // Read the clock again: a sleep returns only after the computer woke up.
    const ClockReading now = ReadClock(services_.clock);
    lastLook_ = now.steady;
    GoOnToNextDay(now);
    ShowTimeLeft(remaining);
    ScheduleTick(due_.Remaining(services_.clock, now, task_.LastTime));
    Store();
  } else {
    task_.Enabed = false;
    services_.display.StopTimer();
    ShowTimeLeft(remaining);
  }
}

void TaskScheduler::Skip(const ClockReading& now, SkipReason reason) {
  const std::u16string missed = TimeText(task_.LastTime, services_.timeFormat);
  services_.display.ForgetNotice();
  SetAwake(false);
  if (task_.EveryDay) {
    GoOnToNextDay(now);
    const Milliseconds remaining = due_.Remaining(services_.clock, now, task_.LastTime);
    ShowTimeLeft(remaining);
    ScheduleTick(remaining);
    services_.display.ShowNotice(
        SkippedNotice(task_.Action, missed, reason, TimeText(task_.LastTime, services_.timeFormat)));
    Store();
  } else {
    task_.Enabed = false;
    services_.display.StopTimer();
    ShowIdle();
    shownSeconds_ = -1;
    services_.display.ShowNotice(SkippedNotice(task_.Action, missed, reason, u""));
  }
}

void TaskScheduler::RunAction() {
  switch (task_.Action) {
    case actReboot: services_.power.PowerReboot(); break;
    case actSleep: services_.power.PowerSleep(); break;
    case actMonitorOff: services_.power.PowerMonitorOff(); break;
    default: services_.power.PowerShutdown(); break;
  }
}

// From now on an every-day task keeps to the wall clock, one day after
// another, at its usual time.
void TaskScheduler::GoOnToNextDay(const ClockReading& now) {
  task_.LastTime = NextMoment(task_.UsualTime.value_or(task_.LastTime), now.local, true);
  task_.UsualTime.reset();
  due_ = DueMoment::OnWallClock(now);
  warned_ = false;
  services_.display.ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
}

TDateTime TaskScheduler::NextMoment(TDateTime due, TDateTime now, bool strictlyLater) const {
  return task_.EveryDay ? NextOccurrenceOn(due, now, strictlyLater, task_.Days)
                        : NextOccurrence(due, now, strictlyLater);
}

void TaskScheduler::KeepQuietSpell(const ClockReading& now) {
  const bool today = !task_.EveryDay || (task_.Days & (1u << DayOfWeek(now.local)));
  if (!today || due_.Remaining(services_.clock, now, task_.LastTime) < -MissedBy) {
    due_.StartQuietSpell(now, false);
  }
}

// A task of some minutes falls due when the wall clock shows another time
// than it did when it was armed, if the clock was set meanwhile; one that
// waits for nobody at the computer, whenever someone is. Only the first is
// stored anew: the second moves with every touch of the mouse.
void TaskScheduler::FollowWallClock(const ClockReading& now) {
  const TDateTime wallTime = due_.WallTime(services_.clock, now, task_.LastTime);
  if (std::fabs(wallTime - task_.LastTime) * MSecsPerDay < WallTimeTolerance) return;
  task_.LastTime = wallTime;
  services_.display.ShowDueTime(TimeText(wallTime, services_.timeFormat));
  if (!due_.Idle()) Store();
}

void TaskScheduler::ShowTimeLeft(Milliseconds remaining) {
  const std::u16string timeLeft = TimeLeftText(remaining);
  services_.display.ShowTimeLeft(timeLeft);
  services_.display.ShowHint(CountdownHint(task_.Action, timeLeft, RepeatText(task_)));
  shownSeconds_ = (remaining < 0 ? -remaining : remaining) / 1000;
}

void TaskScheduler::WarnIfSoon(Milliseconds remaining) {
  if (remaining > WarningAhead) {
    warned_ = false;  // also when the clock was set back after a warning
    return;
  }
  if (warned_ || task_.Action == actMonitorOff) return;
  warned_ = true;
  services_.display.ShowNotice(
      WarningNotice(task_.Action, TimeText(task_.LastTime, services_.timeFormat), task_.IdleMinutes > 0));
}

// Just past the moment the time left crosses its next whole second.
void TaskScheduler::ScheduleTick(Milliseconds remaining) {
  const Milliseconds toNextSecond = (remaining % 1000 + 1000) % 1000;
  services_.display.ScheduleTick(static_cast<unsigned>(toNextSecond + 1));
}

// The three labels and the hint as before any task; a hint that went on
// counting for a task that is no more would mislead.
void TaskScheduler::ShowIdle() {
  services_.display.ShowDueTime(IdleDueTimeText);
  services_.display.ShowAction(IdleActionText());
  services_.display.ShowTimeLeft(IdleTimeLeftText);
  services_.display.ShowRepeat(u"");
  services_.display.ShowHint(InitialHint);
}

void TaskScheduler::Store() {
  if (!policy_) services_.store.Save(task_);
}

void TaskScheduler::Restart(const ClockReading& now) {
  lastLook_ = now.steady;
  shownSeconds_ = -1;
  warned_ = false;
  services_.display.ForgetNotice();
}

void TaskScheduler::SetAwake(bool awake) {
  if (awake == awake_) return;
  awake_ = awake;
  services_.power.KeepAwake(awake);
}
