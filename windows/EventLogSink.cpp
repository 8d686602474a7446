/*
 * Turns each history entry into one event: the first entry looks up the user's account and
 * registers the source, and both are kept for the entries that follow. An entry's outcome sets the
 * event's type and ID, and the entry and the account name fill five strings in EventString order.
 * The log's calls go through the EventLogCalls given to the sink, which must outlive it, since the
 * source deregisters through it at the end.
 */
#include "EventLogSink.h"

#include <array>
#include <string>

#include "TaskTexts.h"
#include "Texts.h"
#include "WideText.h"

namespace {

WORD EventType(Outcome outcome) {
  switch (outcome) {
    case Outcome::Missed: return EVENTLOG_WARNING_TYPE;
    case Outcome::Refused:
    case Outcome::NotCarriedOut: return EVENTLOG_ERROR_TYPE;
    default: return EVENTLOG_INFORMATION_TYPE;
  }
}

// "2024-05-01 22:30:00": the same in every language, and sorted as it reads.
std::u16string MomentText(TDateTime moment) {
  const DateTimeParts parts = DecodeDateTime(moment);
  return Digits(parts.year, 4) + u'-' + Digits(parts.month, 2) + u'-' + Digits(parts.day, 2) + u' ' +
         Digits(parts.time.hour, 2) + u':' + Digits(parts.time.minute, 2) + u':' + Digits(parts.time.second, 2);
}

// A recorded reason wins over the outcome's own text: a postponed entry with a reason shows that
// reason and not its minutes.
std::u16string Detail(const HistoryEntry& entry) {
  if (!entry.reason.empty()) return entry.reason;
  if (entry.outcome == Outcome::Postponed) return Format(CurrentTexts().postponedBy, {Digits(entry.minutes, 1)});
  if (entry.outcome == Outcome::Skipped) return std::u16string(CurrentTexts().skippedThisTime);
  return {};
}

std::array<std::wstring, EventStringCount> EventStrings(const HistoryEntry& entry, const std::wstring& user) {
  std::array<std::wstring, EventStringCount> strings;
  strings[TaskString] = Wide(entry.task.empty() ? CurrentTexts().unnamedTask : entry.task);
  strings[ActionString] = Wide(ActionName(entry.action));
  strings[MomentString] = Wide(MomentText(entry.moment));
  strings[UserString] = user;
  strings[ReasonString] = Wide(Detail(entry));
  return strings;
}

}  // namespace

HANDLE SystemEventLogCalls::RegisterEventSourceW(const wchar_t* source) {
  return ::RegisterEventSourceW(nullptr, source);
}

BOOL SystemEventLogCalls::ReportEventW(HANDLE source, WORD type, DWORD eventId, PSID user, WORD count,
                                       const wchar_t** strings) {
  return ::ReportEventW(source, type, 0, eventId, user, count, 0, strings, nullptr);
}

BOOL SystemEventLogCalls::DeregisterEventSource(HANDLE source) {
  return ::DeregisterEventSource(source);
}

// A source that is not registered is opened all the same: its events are
// logged, with the texts alone.
EventSource::EventSource(EventLogCalls& calls)
    : calls_(calls), handle_(calls.RegisterEventSourceW(L"Sundrevel")) {}

EventSource::~EventSource() {
  if (handle_) calls_.DeregisterEventSource(handle_);
}

EventLogSink::EventLogSink(EventLogCalls& calls) : calls_(calls) {}

void EventLogSink::Open() {
  // Set even when the log gave a null handle, so a failed registration is not tried again; if the
  // account lookup throws, it stays empty and the next entry retries.
  if (source_) return;
  user_ = CurrentUserAccount();
  source_.emplace(calls_);
}

void EventLogSink::Record(const HistoryEntry& entry) noexcept {
  try {
    Open();
    if (!source_->get()) return;
    // Must live until ReportEventW returns: `pointers` only borrows its buffers.
    const auto strings = EventStrings(entry, user_->name);
    std::array<const wchar_t*, EventStringCount> pointers{};
    for (std::size_t i = 0; i < strings.size(); ++i) pointers[i] = strings[i].c_str();
    calls_.ReportEventW(source_->get(), EventType(entry.outcome), EventIdOf(entry.outcome), user_->Sid(),
                        EventStringCount, pointers.data());
  } catch (...) {
    // Out of memory: this event is lost, the history keeps the entry.
  }
}

HistorySink& WindowsEventLog() {
  // Declared before the sink, so destroyed after it: the sink's source still needs it to
  // deregister at exit.
  static SystemEventLogCalls calls;
  static EventLogSink sink(calls);
  return sink;
}
