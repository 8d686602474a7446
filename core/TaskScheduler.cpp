#include "TaskScheduler.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "HistoryTexts.h"
#include "TriggerKinds.h"

namespace {

// Steady and wall clocks drift apart a little; a due time shown on the wall
// clock is moved only when it is off by this much.
constexpr Milliseconds WallTimeTolerance = 1000;

constexpr Milliseconds MinuteSpan = 60 * 1000;

constexpr TDateTime OneMillisecond = 1.0 / MSecsPerDay;

// Windows takes these and ends the session a while later: until then the
// program runs on.
bool EndsSession(std::int32_t action) {
  return action == actShutdown || action == actReboot || action == actLogOff;
}

Origin OriginOf(CancelFrom from) {
  return from == CancelFrom::MainWindow ? Origin::Tray : Origin::SettingsWindow;
}

}  // namespace

TaskScheduler::TaskScheduler(TShutData& task, const TaskServices& services)
    : task_(task),
      services_(services),
      display_(services.viewer),
      trigger_(WallClockTrigger({})),
      activity_(services.activity) {}

template <typename Body>
auto TaskScheduler::Operation(Body body) {
  TaskViewPublisher::Operation operation(display_);
  if constexpr (std::is_void_v<decltype(body())>) {
    body();
    ShowOffers();
    operation.Finish();
  } else {
    auto result = body();
    ShowOffers();
    operation.Finish();
    return result;
  }
}

NotStored TaskScheduler::StartTask(const Task& chosen, Origin origin) {
  return Operation([&]() -> NotStored {
    if (Locked()) return {};
    ++changes_;
    policy_.reset();  // the user's own task from now on
    sessionEnd_.reset();  // the user has the last word
    Arm(Now(), chosen);
    Record(task_.Action(), Outcome::Armed, origin, task_.LastTime);
    return Store();
  });
}

void TaskScheduler::Arm(const ClockReading& now, const Task& chosen) {
  const TriggerKindRow& kind = TriggerKindOf(chosen.trigger);
  task_.task = chosen;
  if (!kind.repeats) task_.task.days = 0;
  task_.UsualTime.reset();
  const bool awaits = kind.takes == TriggerTakes::Program || kind.takes == TriggerTakes::Window;
  const Milliseconds span = awaits ? AfterProgramEnd : Milliseconds{chosen.minutes} * MinuteSpan;
  task_.LastTime = chosen.trigger == TriggerKind::ClockTime ? NextMoment(chosen.clockTime, now.local, false)
                                                            : LocalAt(services_.clock, now.universal + span);
  // Some minutes from now on a day the task does not repeat on: at that
  // clock time of the next one.
  const bool minutes = chosen.trigger == TriggerKind::Minutes;
  const TDateTime next = minutes ? NextMoment(task_.LastTime, task_.LastTime, false) : task_.LastTime;
  const bool realTime = minutes && next == task_.LastTime;
  task_.LastTime = next;
  trigger_ = realTime ? RealTimeTrigger(now, span) : TriggerFromRecord(now);
  task_.Enabed = true;
  Restart(now);
  services_.poster.PostToMainWindow(WM_TASKSTART);
}

void TaskScheduler::ApplyPolicy(const TaskPolicy& policy) {
  Operation([&] {
    ++changes_;
    policy_ = policy;
    const ClockReading now = Now();
    Arm(now, {.trigger = TriggerKind::ClockTime,
              .clockTime = OnDayOf(now.local, policy.at),
              .action = policy.action,
              .days = policy.days});
    Record(task_.Action(), Outcome::Armed, Origin::Policy, task_.LastTime);
    display_.ShowNotice(PolicyNotice(task_.Action(), DaysText(task_.task.days),
                                     TimeText(task_.LastTime, services_.timeFormat), policy.locked));
  });
}

void TaskScheduler::EndPolicy() {
  Operation([&] {
    if (!policy_) return;
    ++changes_;
    policy_.reset();
    if (task_.Enabed) Record(task_.Action(), Outcome::Stopped, Origin::Policy, task_.LastTime);
    task_.Enabed = false;
    display_.StopTimer();
    display_.ForgetNotice();
    EndWarningWindow();
    ShowIdle();
    SetAwake(false);
  });
}

std::u16string TaskScheduler::Describe() const {
  if (!task_.Enabed) return std::u16string(CurrentTexts().noTaskAnswer);
  const TaskSummary summary = Summary();
  return TaskStatusText(task_.Action(), task_.EveryDay() ? summary.days : u"", summary.when, summary.timeLeft,
                        policy_.has_value());
}

TaskSummary TaskScheduler::Summary() const {
  TaskSummary summary{WhenText(task_.LastTime),
                      task_.EveryDay() ? DaysText(task_.task.days) : std::u16string(CurrentTexts().todayText),
                      std::u16string(ActionName(task_.Action())), u"", task_.Enabed};
  if (task_.Enabed) {
    summary.timeLeft = TimeLeftText(trigger_->Remaining(services_.clock, Now(), task_.LastTime));
  }
  return summary;
}

NotStored TaskScheduler::CancelTask(CancelFrom from, Origin origin) {
  return Operation([&]() -> NotStored {
    if (Locked()) return {};
    if (task_.Enabed) {
      Record(task_.Action(), Outcome::Stopped, origin == Origin::None ? OriginOf(from) : origin, task_.LastTime);
    }
    sessionEnd_.reset();  // the user has the last word
    if (from == CancelFrom::SettingsWindow) {
      services_.poster.PostToMainWindow(WM_TASKSTOP);
    } else {
      if (!task_.Enabed) return {};
      display_.StopTimer();
      ShowIdle();
    }
    ++changes_;
    if (from == CancelFrom::TurnedOff) {
      task_.Enabed = false;
    } else {
      task_.Stop();
    }
    waiting_ = false;
    shownSeconds_ = -1;
    display_.ForgetNotice();
    EndWarningWindow();
    SetAwake(false);
    return Store();
  });
}

bool TaskScheduler::ResumeTask(bool quietly, Origin origin) {
  return Operation([&] {
    if (!task_.Enabed) return false;
    ++changes_;
    const ClockReading now = Now();
    const bool held = task_.UsualTime && task_.LastTime >= now.local &&
                      task_.LastTime <= NextMoment(*task_.UsualTime, *task_.UsualTime, true) + OneMillisecond;
    trigger_ = TriggerFromRecord(now);
    if (!trigger_->HasMoment()) {
      task_.LastTime = trigger_->WallTime(services_.clock, now, task_.LastTime);
      task_.UsualTime.reset();
    } else if (!held) {
      if (task_.LastTime < now.local) {
        Record(task_.Action(), Outcome::Missed, Origin::None, task_.LastTime, std::u16string(CurrentTexts().missedNotRunning));
      }
      task_.LastTime = NextMoment(task_.UsualTime.value_or(task_.LastTime), now.local, false);
      task_.UsualTime.reset();
    }
    Restart(now);
    Record(task_.Action(), Outcome::Armed, origin, task_.LastTime);
    services_.poster.PostToMainWindow(WM_TASKSTART);
    if (quietly) return true;
    const std::u16string when = WhenText(task_.UsualTime.value_or(task_.LastTime));
    display_.ShowNotice(ResumedNotice(task_.Action(), DaysText(task_.task.days), when, task_.task.trigger, Held(),
                                      TimeText(task_.LastTime, services_.timeFormat)));
    return true;
  });
}

NotStored TaskScheduler::Postpone(int minutes, Origin origin) {
  return Operation([&]() -> NotStored {
    if (!CanPostpone()) return {};
    ++changes_;
    Record(task_.Action(), Outcome::Postponed, origin, task_.LastTime, {}, std::clamp(minutes, 1, LongestPostpone));
    const ClockReading now = Now();
    const Milliseconds remaining = trigger_->Remaining(services_.clock, now, task_.LastTime);
    const Milliseconds span = Milliseconds{std::clamp(minutes, 1, LongestPostpone)} * MinuteSpan;
    if (task_.EveryDay()) task_.UsualTime = task_.UsualTime.value_or(task_.LastTime);
    // The moment shown moves by the span exactly. The count goes on the
    // steady clock, which wanders some ms from the wall clock between one
    // postponement and the next; the moment shown need not follow it.
    const Milliseconds shown = FirstShowing(services_.clock, task_.LastTime, now.universal);
    trigger_ = RealTimeTrigger(now, std::max<Milliseconds>(remaining, 0) + span);
    task_.LastTime = remaining >= 0 ? LocalAt(services_.clock, shown + span)
                                    : trigger_->WallTime(services_.clock, now, task_.LastTime);
    if (task_.UsualTime) task_.UsualTime = UsualMomentBefore(*task_.UsualTime, task_.LastTime);
    Restart(now);
    ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
    Tick(now);
    return Store();
  });
}

NotStored TaskScheduler::SkipOnce(Origin origin) {
  return Operation([&]() -> NotStored {
    if (!CanSkipOnce()) return {};
    ++changes_;
    Record(task_.Action(), Outcome::Skipped, origin, task_.LastTime);
    const ClockReading now = Now();
    const TDateTime usual = task_.UsualTime.value_or(task_.LastTime);
    task_.LastTime = NextMoment(usual, std::max(now.local, task_.LastTime), true);
    task_.UsualTime = UsualMomentBefore(usual, task_.LastTime);
    trigger_ = WallClockTrigger(now);
    Restart(now);
    ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
    Tick(now);
    return Store();
  });
}

void TaskScheduler::TaskTick() {
  Operation([&] {
    LookForSessionEnd(Now());
    if (!task_.Enabed) {
      // A task that ended with a shutdown waits to see it happen.
      if (sessionEnd_) {
        display_.ScheduleTick(static_cast<unsigned>(sessionEnd_->askedAt + SessionEndWait - Now().steady + 1));
      } else {
        display_.StopTimer();
      }
      return;
    }
    Tick(Now());
  });
}

// Asked once more, and only once: what Windows does then is its own.
void TaskScheduler::LookForSessionEnd(const ClockReading& now) {
  if (!sessionEnd_ || now.steady - sessionEnd_->askedAt < SessionEndWait) return;
  const SessionEnd taken = *std::exchange(sessionEnd_, std::nullopt);
  Record(taken.action, Outcome::NotCarriedOut, Origin::None, taken.moment, std::u16string(CurrentTexts().sessionWentOn));
  display_.ShowNotice(NotEndedNotice(taken.action));
  const PowerOutcome again = (services_.power.*ActionOf(taken.action).carryOut)();
  if (!again.done) {
    Record(taken.action, Outcome::Refused, Origin::None, taken.moment, again.error);
    display_.ShowNotice(ActionFailedNotice(taken.action, again.error));
  }
}

void TaskScheduler::Tick(const ClockReading& now) {
  const Milliseconds sinceLastLook = now.steady - lastLook_;
  lastLook_ = now.steady;
  if (!trigger_->Look(now, sinceLastLook > TickGap, CountsToday(now))) return ShowWaiting(now);
  if (waiting_) MomentKnown(now);
  const Milliseconds remaining = trigger_->Remaining(services_.clock, now, task_.LastTime);
  if (remaining < -MissedBy) {
    Skip(now, sinceLastLook > MissedBy ? SkipReason::NotRunning : SkipReason::ClockSet);
  } else if (remaining <= 0) {
    Fire(remaining);
  } else {
    ScheduleTick(remaining);
    // A tick a little early finds the same second still on display.
    if (remaining / 1000 != shownSeconds_) {
      ShowTimeLeft(remaining);
      ShowWarningWindow(remaining);
    }
    WarnIfSoon(remaining);
    SetAwake(remaining <= KeepAwakeAhead && ActionOf(task_.Action()).keepsAwake && CountsToday(now));
    FollowWallClock(now);
  }
}

void TaskScheduler::TimeChanged() {
  TaskTick();
}

void TaskScheduler::PowerResumed() {
  Operation([&] {
    if (!task_.Enabed) return;
    const ClockReading now = Now();
    trigger_->Resumed(now);
    Tick(now);
  });
}

void TaskScheduler::WMTaskStart() {
  Operation([&] {
    ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
    display_.view.action = ActionLabel(task_.Action());
    display_.view.repeat = RepeatText(task_.task);
    if (!task_.Enabed) {
      display_.StopTimer();
      return;
    }
    Tick(Now());
  });
}

void TaskScheduler::WMTaskStop() {
  Operation([&] {
    display_.StopTimer();
    ShowIdle();
  });
}

void TaskScheduler::Fire(Milliseconds remaining) {
  display_.ForgetNotice();
  EndWarningWindow();
  SetAwake(false);
  const unsigned changesBefore = changes_;
  const std::int32_t action = task_.Action();
  const TDateTime moment = task_.LastTime;
  const PowerOutcome outcome = RunAction();
  if (outcome.leftOut) {
    Record(action, Outcome::LeftOut, Origin::None, moment, outcome.error);
  } else if (outcome.done) {
    Record(action, Outcome::CarriedOut, Origin::None, moment);
    if (EndsSession(action)) sessionEnd_ = SessionEnd{action, moment, Now().steady};
  } else {
    Record(action, Outcome::Refused, Origin::None, moment, outcome.error);
  }
  // The action's call may have let a command through that changed the task.
  if (changes_ != changesBefore) return;
  if (!outcome.done) display_.ShowNotice(ActionFailedNotice(action, outcome.error));
  FireDone(remaining);
  if (!outcome.done) display_.view.actionFailed = ActionFailedLine(action, outcome.error);
}

void TaskScheduler::FireDone(Milliseconds remaining) {
  if (!task_.EveryDay()) {
    task_.Enabed = false;
    if (sessionEnd_) {
      display_.ScheduleTick(static_cast<unsigned>(SessionEndWait + 1));
    } else {
      display_.StopTimer();
    }
    ShowTimeLeft(remaining);
    return;
  }
  // Read the clock again: a sleep returns only after the computer woke up.
  const ClockReading now = Now();
  lastLook_ = now.steady;
  const bool comesAgain = trigger_->ComesAgain(now);
  if (!comesAgain) GoOnToNextDay(now);
  ShowTimeLeft(remaining);
  ScheduleTick(trigger_->Remaining(services_.clock, now, task_.LastTime));
  if (!comesAgain) StoreOrSay();
}

void TaskScheduler::Skip(const ClockReading& now, SkipReason reason) {
  const std::u16string missed = TimeText(task_.LastTime, services_.timeFormat);
  Record(task_.Action(), Outcome::Missed, Origin::None, task_.LastTime, std::u16string(MissedReason(reason)));
  display_.ForgetNotice();
  EndWarningWindow();
  SetAwake(false);
  if (task_.EveryDay()) {
    GoOnToNextDay(now);
    const Milliseconds remaining = trigger_->Remaining(services_.clock, now, task_.LastTime);
    ShowTimeLeft(remaining);
    ScheduleTick(remaining);
    display_.ShowNotice(SkippedNotice(task_.Action(), missed, reason, TimeText(task_.LastTime, services_.timeFormat)));
    StoreOrSay();
  } else {
    task_.Enabed = false;
    display_.StopTimer();
    ShowIdle();
    shownSeconds_ = -1;
    display_.ShowNotice(SkippedNotice(task_.Action(), missed, reason, u""));
  }
}

// Until its moment is known the task shows the time it will have left
// then, and keeps the computer awake: what it waits for is work.
void TaskScheduler::ShowWaiting(const ClockReading& now) {
  if (!waiting_) {
    waiting_ = true;
    ShowDueTime(std::u16string(IdleDueTimeText));
    ShowTimeLeft(trigger_->Remaining(services_.clock, now, task_.LastTime));
  }
  display_.ScheduleTick(1000);
  SetAwake(ActionOf(task_.Action()).keepsAwake);
}

void TaskScheduler::MomentKnown(const ClockReading& now) {
  waiting_ = false;
  // From now on the task is the moment it came to.
  task_.task = {.trigger = TriggerKind::ClockTime, .action = task_.Action(), .days = task_.task.days};
  task_.LastTime = trigger_->WallTime(services_.clock, now, task_.LastTime);
  ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
  display_.view.repeat = RepeatText(task_.task);
  shownSeconds_ = -1;
}

std::optional<Milliseconds> TaskScheduler::TimeLeft(const ClockReading& now) const {
  if (!task_.Enabed || waiting_) return std::nullopt;
  return trigger_->Remaining(services_.clock, now, task_.LastTime);
}

bool TaskScheduler::IsRunning(const AwaitedProgram& program) const {
  return !services_.processes.Running(program).empty();
}

bool TaskScheduler::IsOpen(std::u16string_view title) const {
  return services_.windows.FindTitled(title).has_value();
}

bool TaskScheduler::CanCarryOut(std::int32_t action) const {
  return action != actHibernate || services_.power.HibernateAllowed();
}

PowerOutcome TaskScheduler::RunAction() {
  return (services_.power.*ActionOf(task_.Action()).carryOut)();
}

// From now on a repeating task keeps to the wall clock, one of its days
// after another, at its usual time.
void TaskScheduler::GoOnToNextDay(const ClockReading& now) {
  task_.LastTime = NextMoment(task_.UsualTime.value_or(task_.LastTime), now.local, true);
  task_.UsualTime.reset();
  trigger_ = WallClockTrigger(now);
  warned_ = false;
  ShowDueTime(TimeText(task_.LastTime, services_.timeFormat));
}

TDateTime TaskScheduler::NextMoment(TDateTime due, TDateTime now, bool strictlyLater) const {
  return task_.EveryDay() ? NextOccurrenceOn(due, now, strictlyLater, task_.task.days)
                        : NextOccurrence(due, now, strictlyLater);
}

// The last of the usual moments from `usual` on that comes before `held`:
// the one a held moment stands in for, at most one repeat before it.
TDateTime TaskScheduler::UsualMomentBefore(TDateTime usual, TDateTime held) const {
  for (TDateTime next = NextMoment(usual, usual, true); next < held - OneMillisecond;
       next = NextMoment(next, next, true)) {
    usual = next;
  }
  return usual;
}

// A skipped moment is itself a usual one, of a later day; a postponed one
// lies before the next usual one.
HeldMoment TaskScheduler::Held() const {
  if (!task_.UsualTime) return HeldMoment::No;
  const TDateTime nextUsual = NextMoment(*task_.UsualTime, *task_.UsualTime, true);
  return task_.LastTime >= nextUsual - OneMillisecond ? HeldMoment::Skipped : HeldMoment::Postponed;
}

bool TaskScheduler::CountsToday(const ClockReading& now) const {
  return !task_.EveryDay() || (task_.task.days & (1u << DayOfWeek(now.local)));
}

// A task of some minutes falls due when the wall clock shows another time
// than it did when it was armed, if the clock was set meanwhile; one that
// waits for nobody at the computer, whenever someone is. Only the first is
// stored anew: the second moves with every touch of the mouse.
void TaskScheduler::FollowWallClock(const ClockReading& now) {
  const TDateTime wallTime = trigger_->WallTime(services_.clock, now, task_.LastTime);
  if (std::fabs(wallTime - task_.LastTime) * MSecsPerDay < WallTimeTolerance) return;
  task_.LastTime = wallTime;
  ShowDueTime(TimeText(wallTime, services_.timeFormat));
  if (trigger_->HasMoment()) StoreOrSay();
}

void TaskScheduler::ShowDueTime(std::u16string text) {
  display_.view.dueTime = std::move(text);
  display_.view.actionFailed.clear();
}

void TaskScheduler::ShowTimeLeft(Milliseconds remaining) {
  const std::u16string timeLeft = TimeLeftText(remaining);
  display_.view.timeLeft = timeLeft;
  display_.view.hint = CountdownHint(task_.Action(), timeLeft, HintNote(HintNote(hintName_, RepeatText(task_.task)), hintOthers_));
  shownSeconds_ = (remaining < 0 ? -remaining : remaining) / 1000;
}

void TaskScheduler::WarnIfSoon(Milliseconds remaining) {
  if (remaining > WarningAhead) {
    warned_ = false;  // also when the clock was set back after a warning
    return;
  }
  if (warned_ || !ActionOf(task_.Action()).warns) return;
  warned_ = true;
  display_.ShowNotice(
      WarningNotice(task_.Action(), TimeText(task_.LastTime, services_.timeFormat), task_.task.trigger));
}

// From the second the time left shows the window's minutes, renewed with
// each second shown; gone once the moment is further off again (postponed,
// the clock set back, or a quiet spell broken).
void TaskScheduler::ShowWarningWindow(Milliseconds remaining) {
  if (!ActionOf(task_.Action()).warns || remaining / 1000 > WarningWindowAhead() / 1000) return EndWarningWindow();
  const WarningWords words =
      WarningWindowWords(task_.Action(), TimeText(task_.LastTime, services_.timeFormat), task_.task.trigger, Locked());
  display_.view.warning = Warning{.action = task_.Action(),
                                  .title = words.title,
                                  .text = words.text,
                                  .note = words.note,
                                  .timeLeft = TimeLeftText(remaining),
                                  .canPostpone = CanPostpone(),
                                  .canStop = !Locked(),
                                  .coming = display_.view.warning ? display_.view.warning->coming : ++warningComings_};
}

void TaskScheduler::EndWarningWindow() {
  display_.view.warning.reset();
}

// A quiet spell is put off by anyone at the computer, so the window would
// come and go with each pause: it comes only in the spell's last minute.
Milliseconds TaskScheduler::WarningWindowAhead() const {
  return TriggerKindOf(task_.task.trigger).spell ? std::min(warningWindowAhead_, SpellWarningWindowAhead) : warningWindowAhead_;
}

void TaskScheduler::SetWarningMinutes(int minutes) {
  warningWindowAhead_ = Milliseconds{minutes} * MinuteSpan;
}

// Just past the moment the time left crosses its next whole second.
void TaskScheduler::ScheduleTick(Milliseconds remaining) {
  const Milliseconds toNextSecond = (remaining % 1000 + 1000) % 1000;
  display_.ScheduleTick(static_cast<unsigned>(toNextSecond + 1));
}

// The three labels and the hint as before any task; a hint that went on
// counting for a task that is no more would mislead.
void TaskScheduler::ShowIdle() {
  TaskView& view = display_.view;
  ShowDueTime(std::u16string(IdleDueTimeText));
  view.action = IdleActionText();
  view.timeLeft = IdleTimeLeftText;
  view.repeat.clear();
  view.hint = InitialHint;
}

void TaskScheduler::ShowOffers() {
  TaskView& view = display_.view;
  view.armed = Armed();
  view.locked = Locked();
  view.movableMoment = HasMovableMoment();
  view.skippableMoment = HasSkippableMoment();
}

NotStored TaskScheduler::Store() {
  if (policy_) return {};
  try {
    services_.store.Save(task_);
    return {};
  } catch (const AppError& error) {
    return NotStoredText(error.Text());
  }
}

void TaskScheduler::StoreOrSay() {
  if (const NotStored notStored = Store(); !notStored.empty()) {
    display_.ShowNotice({std::u16string(CurrentTexts().notStoredTitle), notStored});
  }
}

void TaskScheduler::Restart(const ClockReading& now) {
  lastLook_ = now.steady;
  shownSeconds_ = -1;
  waiting_ = false;
  warned_ = false;
  display_.ForgetNotice();
  EndWarningWindow();
}

ClockReading TaskScheduler::Now() const {
  return ReadClock(services_.clock);
}

std::unique_ptr<TaskTrigger> TaskScheduler::TriggerFromRecord(const ClockReading& now) {
  const Task& task = task_.task;
  return TriggerOf(task.trigger, {now, Milliseconds{task.minutes} * MinuteSpan, task.program, AfterProgramEnd,
                                  services_.processes, activity_, task.window, services_.windows});
}

std::u16string TaskScheduler::WhenText(TDateTime time) const {
  const TriggerKindRow& kind = TriggerKindOf(task_.task.trigger);
  return kind.waitsFor ? kind.waitsFor(task_.task) : TimeText(time, services_.timeFormat);
}

void TaskScheduler::Record(std::int32_t action, Outcome outcome, Origin origin, TDateTime moment,
                           std::u16string reason, int minutes) {
  services_.history.Record({.at = Now().local,
                            .task = {},
                            .action = action,
                            .moment = moment,
                            .outcome = outcome,
                            .origin = origin,
                            .minutes = minutes,
                            .reason = std::move(reason)});
}

void TaskScheduler::SetAwake(bool awake) {
  if (awake == awake_) return;
  awake_ = awake;
  services_.power.KeepAwake(awake);
}
