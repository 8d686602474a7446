#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "History.h"
#include "TaskTexts.h"

// The history in words, in the language of the texts in use.

// The moment of the date and time, to the minute: "2026-12-17 23:30".
std::u16string MinuteText(TDateTime moment);

// One line of /history: when, the task, its action, and what became of it
// and why or where from: "2026-12-17 23:30 （未命名） 关机 已执行". A moment's
// outcome (carried out, missed, refused, left out) is dated by the moment;
// a change of the task by when it was made, and an armed task says its
// moment too.
std::u16string HistoryLine(const HistoryEntry& entry);
// The same, part by part, for the columns of a list: when, the task, its
// action, what became of it.
std::array<std::u16string, 4> HistoryCells(const HistoryEntry& entry);

// Why a due moment went by without its action, as the history keeps it.
std::u16string_view MissedReason(SkipReason reason);

// What the program says as it starts of the moments missed, refused or not
// carried out since `since` (when it last started), one line each: none
// when there are none.
std::optional<Notice> UntoldNotice(std::span<const HistoryEntry> entries, TDateTime since, TDateTime now);

// A shutdown, restart or log off that Windows took but that did not
// happen: it is asked once more.
Notice NotEndedNotice(std::int32_t action);
