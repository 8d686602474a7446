/*
 * Words a task for windows, balloons and status answers by filling patterns of the current
 * language's table. Small helpers word the parts (action names, days, spells, numbers), and the
 * notice builders put these and the caller's ready-made times into whole sentences. The table is
 * looked up anew at each call, so a change of language reaches the next text built, while views
 * already handed out still point into the earlier table.
 */
#include "TaskTexts.h"

#include "TriggerKinds.h"

namespace {

const Texts& T() {
  return CurrentTexts();
}

std::size_t ActionIndex(std::int32_t action) {
  // The index is the code of the entry ActionOf returns, not the raw number, so what an unlisted
  // action shows is decided there.
  return static_cast<std::size_t>(ActionOf(action).code);
}

// A quiet spell has no moment to postpone: it is put off by what breaks it.
std::u16string_view HowToAnswer(TriggerKind trigger) {
  // The trigger's entry holds a pointer to a member of Texts, not a text, so the same entry serves
  // each language.
  return T().*TriggerKindOf(trigger).howToAnswer;
}

}  // namespace

std::u16string_view IdleActionText() {
  return T().noTask;
}

std::u16string TimeText(TDateTime value, const TimeFormat& format) {
  return format.Format(TimeWithinDay(value));
}

std::u16string_view ActionLabel(std::int32_t action) {
  return T().actionLabels[ActionIndex(action)];
}

std::u16string_view ActionName(std::int32_t action) {
  return T().actionNames[ActionIndex(action)];
}

std::u16string CountdownHint(std::int32_t action, std::u16string_view timeLeft, std::u16string_view repeat) {
  const std::u16string hint = Format(T().countdownHint, {ActionName(action), timeLeft});
  return repeat.empty() ? hint : Format(T().withRepeat, {hint, repeat});
}

std::u16string DaysText(WeekDays days) {
  // The two named sets are tested first; otherwise they would be spelled out day by day.
  if (days == AllWeekDays) return std::u16string(T().everyDayText);
  if (days == Workdays) return std::u16string(T().workdaysText);
  std::u16string list;
  for (int day = 0; day < 7; ++day) {
    // Bit n stands for dayNames[n]: days 0b10101 lists names 0, 2 and 4 with two separators
    // between them.
    if (!(days & (1u << day))) continue;
    if (!list.empty()) list += T().daySeparator;
    list += T().dayNames[day];
  }
  return Format(T().chosenDays, {list});
}

std::u16string IdleText(int minutes, bool quietComputer) {
  return Format(quietComputer ? T().quietSpell : T().idleSpell, {Digits(minutes, 1)});
}

std::u16string ProgramName(const AwaitedProgram& program) {
  if (!program.name.empty()) return program.name;
  return Format(T().processNumber, {Digits(program.pid, 1)});
}

std::u16string AwaitedText(const AwaitedProgram& program) {
  return Format(T().awaitingProgram, {ProgramName(program)});
}

std::u16string AwaitedWindowText(std::u16string_view title) {
  return Format(T().awaitingWindow, {title});
}

std::u16string RepeatText(const Task& task) {
  std::u16string text;
  // Zero is tested as well, since DaysText would make a sentence with an empty list of it.
  if (task.days != 0 && task.days != AllWeekDays) text = DaysText(task.days);
  // waitsFor is null for a trigger that has nothing to add; the space goes in only when days stand
  // before it.
  if (const auto waitsFor = TriggerKindOf(task.trigger).waitsFor) {
    if (!text.empty()) text += u' ';
    text += waitsFor(task);
  }
  return text;
}

std::u16string HintNote(std::u16string_view first, std::u16string_view second) {
  std::u16string note(first);
  if (!note.empty() && !second.empty()) note += T().noteSeparator;
  return note += second;
}

std::u16string TimeLeftText(Milliseconds remaining) {
  // The sign goes before the division, so -3,725,900 ms becomes 3725 seconds and reads 1:02:05.
  // Hours are not wrapped at a day.
  const Milliseconds seconds = (remaining < 0 ? -remaining : remaining) / 1000;
  return Digits(seconds / 3600, 1) + u':' + Digits(seconds / 60 % 60, 2) + u':' + Digits(seconds % 60, 2);
}

std::u16string Digits(std::int64_t value, int width) {
  std::u16string digits;
  // The body runs before the test, so 0 still gives one digit. Digits come lowest first and go in
  // at the front; once the value is used up, further rounds add leading zeros up to the width.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0 || static_cast<int>(digits.size()) < width);
  return digits;
}

Notice SkippedNotice(std::int32_t action, std::u16string_view due, SkipReason reason, std::u16string_view nextDue) {
  const std::u16string_view why = reason == SkipReason::NotRunning ? T().skippedAsleep : T().skippedClockSet;
  // An empty nextDue selects the text that the task has ended.
  const std::u16string next = nextDue.empty() ? std::u16string(T().taskEnded) : Format(T().nextTime, {nextDue});
  return {std::u16string(T().skippedTitle), Format(T().skippedText, {ActionName(action), due, why, next})};
}

Notice WarningNotice(std::int32_t action, std::u16string_view due, TriggerKind trigger) {
  return {Format(T().warningTitle, {ActionName(action)}),
          Format(T().warningText, {due, ActionName(action), HowToAnswer(trigger)})};
}

WarningWords WarningWindowWords(std::int32_t action, std::u16string_view due, TriggerKind trigger, bool locked) {
  // The warning pattern is shared with the balloon; here its third part is left empty, and the
  // loop below removes the spaces that would then trail.
  std::u16string text = Format(T().warningText, {due, ActionName(action), u""});
  while (!text.empty() && text.back() == u' ') text.pop_back();
  const auto putOff = TriggerKindOf(trigger).putOffNote;
  // The lock outranks the trigger's own advice, and a null putOff leaves the note empty.
  const std::u16string_view note = locked ? T().policyLocked : putOff ? T().*putOff : u"";
  return {Format(T().warningTitle, {ActionName(action)}), std::move(text), std::u16string(note)};
}

Notice ActionFailedNotice(std::int32_t action, std::u16string_view error) {
  return {Format(T().actionFailedTitle, {ActionName(action)}), Format(T().actionFailedText, {ActionName(action), error})};
}

std::u16string ActionFailedLine(std::int32_t action, std::u16string_view error) {
  return Format(T().actionFailedLine, {ActionName(action), error});
}

Notice ResumedNotice(std::int32_t action, std::u16string_view days, std::u16string_view when, TriggerKind trigger,
                     HeldMoment held, std::u16string_view postponedTo) {
  std::u16string text;
  switch (held) {
    case HeldMoment::No: text = Format(T().resumedText, {HowToAnswer(trigger)}); break;
    case HeldMoment::Postponed: text = Format(T().resumedPostponedText, {postponedTo, HowToAnswer(trigger)}); break;
    case HeldMoment::Skipped: text = Format(T().resumedSkippedText, {HowToAnswer(trigger)}); break;
  }
  return {Format(T().taskTitle, {days, when, ActionName(action)}), std::move(text)};
}

std::u16string NotStoredText(std::u16string_view error) {
  // A copy, so that closing full stops, Western or Chinese, can come off before the pattern takes
  // it in: "Denied." goes in as "Denied".
  std::u16string reason(error);
  while (!reason.empty() && (reason.back() == u'.' || reason.back() == u'。')) reason.pop_back();
  return Format(T().notStoredText, {reason});
}


Notice PolicyNotice(std::int32_t action, std::u16string_view days, std::u16string_view when, bool locked) {
  return {Format(T().taskTitle, {days, when, ActionName(action)}),
          locked ? std::u16string(T().policyLocked) : Format(T().policyUnlocked, {T().postponeOrStop})};
}

Notice PolicyRefusedNotice(std::u16string_view error) {
  return {std::u16string(T().policyRefusedTitle), Format(T().policyRefusedText, {error})};
}

std::u16string TaskStatusText(std::int32_t action, std::u16string_view days, std::u16string_view when,
                              std::u16string_view timeLeft, bool byAdministrator) {
  return Format(byAdministrator ? T().statusByAdministrator : T().status,
                {days.empty() ? T().todayText : days, when, ActionName(action), timeLeft});
}
