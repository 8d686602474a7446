#pragma once

#include <windows.h>

#include <optional>

#include "History.h"
#include "UserAccount.h"

// The event log's calls. The program uses SystemEventLogCalls; tests put a
// recorder in its place.
class EventLogCalls {
 public:
  virtual ~EventLogCalls() = default;
  virtual HANDLE RegisterEventSourceW(const wchar_t* source) = 0;
  virtual BOOL ReportEventW(HANDLE source, WORD type, DWORD eventId, PSID user, WORD count,
                            const wchar_t** strings) = 0;
  virtual BOOL DeregisterEventSource(HANDLE source) = 0;
};

class SystemEventLogCalls : public EventLogCalls {
 public:
  HANDLE RegisterEventSourceW(const wchar_t* source) override;
  BOOL ReportEventW(HANDLE source, WORD type, DWORD eventId, PSID user, WORD count, const wchar_t** strings) override;
  BOOL DeregisterEventSource(HANDLE source) override;
};

// The source "Sundrevel" of the local Application log, registered once and
// deregistered when its owner goes. Null when the log could not be opened.
class EventSource {
 public:
  explicit EventSource(EventLogCalls& calls);
  ~EventSource();
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  HANDLE get() const { return handle_; }

 private:
  EventLogCalls& calls_;
  HANDLE handle_;
};

// The texts of an entry's event, the message table's %1 to %5: the task,
// the action, the moment, the user's account, and why (or by how much) where
// the entry says.
enum EventString { TaskString, ActionString, MomentString, UserString, ReasonString, EventStringCount };

// Each entry of the history as an event of the Application log: its ID from
// EventIdOf, information, a warning for a missed moment, an error for an
// action not carried out. The message table in the program's resources
// words it; where the source is not registered (a per-user install), the
// log keeps the texts without the words. What the log refuses is lost: the
// history in the registry still holds it.
class EventLogSink final : public HistorySink {
 public:
  explicit EventLogSink(EventLogCalls& calls);
  void Record(const HistoryEntry& entry) noexcept override;

 private:
  // Opened with the first entry: looking the account up may ask a domain
  // controller, which a start need not wait for.
  void Open();

  EventLogCalls& calls_;
  std::optional<UserAccount> user_;
  std::optional<EventSource> source_;
};

// The program's own sink, over the system's calls.
HistorySink& WindowsEventLog();
