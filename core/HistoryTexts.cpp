/*
 * Turns history entries into words in the current language. HistoryCells builds the four parts of
 * an entry and HistoryLine joins the same four into one line, so a list and /history agree.
 * UntoldNotice picks the undone entries after a given moment and gathers them into one notice. The
 * wording is fetched through T() on use and nothing is cached here.
 */
#include "HistoryTexts.h"

#include <cmath>

namespace {

const Texts& T() {
  return CurrentTexts();
}

bool IsMomentsOwn(Outcome outcome) {
  switch (outcome) {
    case Outcome::CarriedOut:
    case Outcome::Missed:
    case Outcome::Refused:
    case Outcome::NotCarriedOut:
    case Outcome::LeftOut: return true;
    default: return false;
  }
}

bool WentUndone(Outcome outcome) {
  return outcome == Outcome::Missed || outcome == Outcome::Refused || outcome == Outcome::NotCarriedOut;
}

std::u16string_view OutcomeWord(Outcome outcome) {
  // The enum's value is the index, so the table of texts must keep the order of Outcome.
  return T().historyOutcomes[static_cast<int>(outcome)];
}

std::u16string_view OriginWord(Origin origin) {
  // None has no word, so the table starts one later: SettingsWindow, value 1, is at index 0.
  return origin == Origin::None ? std::u16string_view{} : T().historyOrigins[static_cast<int>(origin) - 1];
}

std::u16string WhatBecame(const HistoryEntry& entry) {
  const std::u16string_view word = OutcomeWord(entry.outcome);
  const std::u16string_view from = OriginWord(entry.origin);
  switch (entry.outcome) {
    case Outcome::Armed:
      // An armed entry with no origin is worded as one from Logon, since the text needs something
      // in that place.
      return Format(T().historyArmed, {MinuteText(entry.moment), from.empty() ? OriginWord(Origin::Logon) : from});
    case Outcome::Postponed: return Format(T().historyPostponed, {Digits(entry.minutes, 1), from});
    case Outcome::Skipped:
    case Outcome::Stopped: return from.empty() ? std::u16string(word) : Format(T().historyFrom, {word, from});
    default: return entry.reason.empty() ? std::u16string(word) : Format(T().historyWhy, {word, entry.reason});
  }
}

std::u16string ClockMinutes(TDateTime moment) {
  const DateTimeParts parts = DecodeDateTime(moment);
  return Digits(parts.time.hour, 2) + u':' + Digits(parts.time.minute, 2);
}

std::u16string DateText(TDateTime moment) {
  const DateTimeParts parts = DecodeDateTime(moment);
  return Digits(parts.year, 4) + u'-' + Digits(parts.month, 2) + u'-' + Digits(parts.day, 2);
}

// 今天, 昨天, or the date.
std::u16string DayWord(TDateTime moment, TDateTime now) {
  // Whole days are compared, not hours: from 23:50 to 00:10 the next day counts as 1, yesterday. A
  // moment on a later day gives a negative number and so falls through to the date.
  const double days = std::floor(now) - std::floor(moment);
  if (days == 0) return std::u16string(T().todayWord);
  if (days == 1) return std::u16string(T().yesterdayText);
  return DateText(moment);
}

}  // namespace

std::u16string MinuteText(TDateTime moment) {
  return DateText(moment) + u' ' + ClockMinutes(moment);
}

std::array<std::u16string, 4> HistoryCells(const HistoryEntry& entry) {
  const TDateTime when = IsMomentsOwn(entry.outcome) ? entry.moment : entry.at;
  return {MinuteText(when), std::u16string(entry.task.empty() ? T().unnamedTask : entry.task),
          std::u16string(ActionName(entry.action)), WhatBecame(entry)};
}

std::u16string HistoryLine(const HistoryEntry& entry) {
  const auto cells = HistoryCells(entry);
  return Format(T().historyLine, {cells[0], cells[1], cells[2], cells[3]});
}

std::u16string_view MissedReason(SkipReason reason) {
  // A reason other than ClockSet reads as asleep.
  return reason == SkipReason::ClockSet ? T().missedClockSet : T().missedAsleep;
}

std::optional<Notice> UntoldNotice(std::span<const HistoryEntry> entries, TDateTime since, TDateTime now) {
  std::u16string text;
  for (const HistoryEntry& entry : entries) {
    // The test is on when the entry was written, not on its moment: a task due before `since` but
    // recorded as missed after it is still told. An entry made exactly at `since` is left out.
    if (entry.at <= since || !WentUndone(entry.outcome)) continue;
    const std::u16string action = entry.task.empty() ? std::u16string(ActionName(entry.action))
                                                     : Format(T().namedAction, {ActionName(entry.action), entry.task});
    // The line break goes before a line rather than after it, so the text neither starts nor ends
    // with one. An entry without a reason shows its outcome's word instead.
    text += (text.empty() ? u"" : u"\n") +
            Format(T().untoldLine, {DayWord(entry.moment, now), ClockMinutes(entry.moment), action,
                                    entry.reason.empty() ? OutcomeWord(entry.outcome) : entry.reason});
  }
  if (text.empty()) return std::nullopt;
  return Notice{std::u16string(T().untoldTitle), text};
}

Notice NotEndedNotice(std::int32_t action) {
  return {Format(T().notEndedTitle, {ActionName(action)}), Format(T().notEndedText, {ActionName(action)})};
}
