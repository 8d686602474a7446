#include "TaskScheduler.h"

#include "TaskTexts.h"

TaskScheduler::TaskScheduler(TShutData& task, const TaskServices& services)
    : task_(task), services_(services) {}

void TaskScheduler::StartTask(const TaskChoice& choice) {
  const TDateTime now = services_.clock.Now();
  task_.EveryDay = choice.everyDay;
  task_.LastTime = choice.useClockTime ? NextOccurrence(choice.clockValue, now, false)
                                       : now + choice.minutes / (24.0 * 60.0);
  task_.Action = choice.action;
  task_.Enabed = true;
  services_.poster.PostToMainWindow(WM_TASKSTART);
  Store();
}

void TaskScheduler::CancelTask(CancelFrom origin) {
  if (origin == CancelFrom::SettingsWindow) {
    services_.poster.PostToMainWindow(WM_TASKSTOP);
  } else {
    if (!task_.Enabed) return;
    services_.display.StopTimer();
    ShowIdle();
  }
  task_.Enabed = false;
  task_.EveryDay = false;
  Store();
}

bool TaskScheduler::ResumeTask() {
  if (!task_.Enabed) return false;
  const TDateTime now = services_.clock.Now();
  // A moment more than a day ahead comes from a store written while the
  // clock was wrong; the countdown cannot show whole days.
  if (task_.LastTime < now || task_.LastTime - now > 1.0) {
    task_.LastTime = NextOccurrence(task_.LastTime, now, false);
  }
  services_.poster.PostToMainWindow(WM_TASKSTART);
  return true;
}

void TaskScheduler::TaskTick() {
  if (!task_.Enabed) {
    services_.display.StopTimer();
    return;
  }
  const TDateTime remaining = task_.LastTime - services_.clock.Now();
  const bool due = !(remaining > 0.0);
  if (due) Fire();
  const std::u16string timeLeft = TimeText(remaining, services_.timeFormat);
  services_.display.ShowTimeLeft(timeLeft);
  services_.display.ShowHint(CountdownHint(task_.Action, timeLeft));
  if (due && task_.EveryDay) Store();
}

void TaskScheduler::WMTaskStart() {
  services_.display.ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
  services_.display.ShowAction(ActionLabel(task_.Action));
  services_.display.StartTimer();
}

void TaskScheduler::WMTaskStop() {
  services_.display.StopTimer();
  ShowIdle();
}

void TaskScheduler::Fire() {
  RunAction();
  if (task_.EveryDay) {
    // Read the clock again: a sleep returns only after the computer woke up.
    task_.LastTime = NextOccurrence(task_.LastTime, services_.clock.Now(), true);
    services_.display.ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
  } else {
    task_.Enabed = false;
    services_.display.StopTimer();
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

void TaskScheduler::ShowIdle() {
  services_.display.ShowDueTime(IdleDueTimeText);
  services_.display.ShowAction(IdleActionText);
  services_.display.ShowTimeLeft(IdleTimeLeftText);
}

void TaskScheduler::Store() {
  task_.SaveSetting(services_.registry, services_.windows);
}
