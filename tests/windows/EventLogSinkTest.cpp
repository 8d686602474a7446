// The history's entries as events of the Application log: what reaches
// ReportEventW, through a recorder in the system's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DateTime.h"
#include "EventLogSink.h"
#include "TaskActions.h"
#include "Texts.h"
#include "UserAccount.h"

namespace {

// Never dereferenced or given to the system: the recorder hands it out, and the tests look for the
// same value in the reported events and in the closing call.
const HANDLE Source = reinterpret_cast<HANDLE>(0x5150);

// What one call carried, copied out, because the SID and the array of strings are the caller's and
// need not outlive the call.
struct ReportedEvent {
  HANDLE source;
  WORD type;
  DWORD id;
  std::vector<BYTE> user;
  std::vector<std::wstring> strings;
};

// Two switches play a log that does not work: with opens false the source comes back null, and
// with accepts false ReportEventW answers FALSE. An event is recorded before that answer, so
// refused ones are counted too.
class RecordingLog : public EventLogCalls {
 public:
  HANDLE RegisterEventSourceW(const wchar_t* source) override {
    registered.push_back(source);
    return opens ? Source : nullptr;
  }
  BOOL ReportEventW(HANDLE source, WORD type, DWORD eventId, PSID user, WORD count,
                    const wchar_t** strings) override {
    // The strings are copied from the range the count gives, so a wrong count shows up as a vector
    // of another length when a test compares it.
    ReportedEvent event{source, type, eventId, {}, {strings, strings + count}};
    // A SID's length varies with its number of parts, so it is asked of the SID itself. A null
    // user leaves the vector empty.
    if (user) event.user.assign(static_cast<BYTE*>(user), static_cast<BYTE*>(user) + GetLengthSid(user));
    events.push_back(std::move(event));
    return accepts;
  }
  BOOL DeregisterEventSource(HANDLE source) override {
    deregistered.push_back(source);
    return TRUE;
  }

  bool opens = true, accepts = true;
  std::vector<std::wstring> registered;
  std::vector<HANDLE> deregistered;
  std::vector<ReportedEvent> events;
};

// The entry is written one second after the task's moment, 22:30:01 against 22:30:00, so that a
// string built from the wrong one of the two fails the comparison.
HistoryEntry EntryOf(Outcome outcome) {
  HistoryEntry entry;
  entry.at = EncodeDateTime(2024, 5, 1, 22, 30, 1, 0);
  entry.task = u"晚上";
  entry.action = actMonitorOff;
  entry.moment = EncodeDateTime(2024, 5, 1, 22, 30, 0, 0);
  entry.outcome = outcome;
  return entry;
}

class EventLogSinkTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTexts(ChineseTexts); }
  // The texts are shared by the whole program, and one test switches them to English: put back
  // here, they cannot leak into the next test, even when an assertion ended that one early.
  void TearDown() override { UseTexts(ChineseTexts); }
};

// Nine outcomes share seven ids: Refused and NotCarriedOut are both 103, Postponed and Skipped
// both 105. One sink records them all, so event i belongs to case i.
TEST_F(EventLogSinkTest, EachOutcomeHasItsEventIdAndType) {
  struct Case {
    Outcome outcome;
    DWORD id;
    WORD type;
  };
  const Case cases[] = {
      {Outcome::Armed, 100, EVENTLOG_INFORMATION_TYPE},     {Outcome::CarriedOut, 101, EVENTLOG_INFORMATION_TYPE},
      {Outcome::Missed, 102, EVENTLOG_WARNING_TYPE},        {Outcome::Refused, 103, EVENTLOG_ERROR_TYPE},
      {Outcome::NotCarriedOut, 103, EVENTLOG_ERROR_TYPE},   {Outcome::Stopped, 104, EVENTLOG_INFORMATION_TYPE},
      {Outcome::Postponed, 105, EVENTLOG_INFORMATION_TYPE}, {Outcome::Skipped, 105, EVENTLOG_INFORMATION_TYPE},
      {Outcome::LeftOut, 106, EVENTLOG_INFORMATION_TYPE},
  };
  RecordingLog log;
  EventLogSink sink(log);
  for (const Case& c : cases) sink.Record(EntryOf(c.outcome));
  // An assertion, not an expectation: the loop below indexes the events by case and would read
  // past the end if one were lacking.
  ASSERT_EQ(log.events.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(log.events[i].id, cases[i].id);
    EXPECT_EQ(log.events[i].type, cases[i].type);
    EXPECT_EQ(log.events[i].source, Source);
  }
}

// %1 the task, %2 the action, %3 the moment, %4 the user, %5 why or by how
// much: always five, so that no message shows a bare "%5".
TEST_F(EventLogSinkTest, TheStringsSayTheTaskTheActionTheMomentTheUserAndWhy) {
  // Looked up at run time, since the account differs from one machine to the next.
  const std::wstring user = CurrentUserAccount().name;
  ASSERT_FALSE(user.empty()) << "the account's name is looked up";
  struct Case {
    const char* what;
    HistoryEntry entry;
    std::vector<std::wstring> strings;
  };
  HistoryEntry unnamed = EntryOf(Outcome::CarriedOut);
  unnamed.task.clear();
  unnamed.action = actShutdown;
  unnamed.moment = EncodeDateTime(2025, 1, 2, 7, 5, 9, 999);  // the second it is in
  HistoryEntry refused = EntryOf(Outcome::Refused);
  refused.reason = u"拒绝访问。";
  HistoryEntry postponed = EntryOf(Outcome::Postponed);
  postponed.minutes = 30;
  // The same 30 minutes with a reason as well: the reason takes the fifth string, and the minutes
  // are not mentioned.
  HistoryEntry postponedWithReason = postponed;
  postponedWithReason.reason = u"有人在用计算机";
  const Case cases[] = {
      {"carried out", EntryOf(Outcome::CarriedOut), {L"晚上", L"关闭显示器", L"2024-05-01 22:30:00", user, L""}},
      {"the unnamed task", unnamed, {L"（未命名）", L"关机", L"2025-01-02 07:05:09", user, L""}},
      {"refused, with the system's words", refused, {L"晚上", L"关闭显示器", L"2024-05-01 22:30:00", user, L"拒绝访问。"}},
      {"postponed", postponed, {L"晚上", L"关闭显示器", L"2024-05-01 22:30:00", user, L"推迟了 30 分钟。"}},
      {"postponed, with why", postponedWithReason,
       {L"晚上", L"关闭显示器", L"2024-05-01 22:30:00", user, L"有人在用计算机"}},
      {"skipped", EntryOf(Outcome::Skipped), {L"晚上", L"关闭显示器", L"2024-05-01 22:30:00", user, L"跳过了本次。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new log and sink for each case, so that events[0] is that case's own.
    RecordingLog log;
    EventLogSink sink(log);
    sink.Record(c.entry);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].strings, c.strings);
  }
}

// The date and time are written the same way in both languages. The fourth string is not compared
// here: a user's name is not translated.
TEST_F(EventLogSinkTest, TheWordsFollowTheProgramsLanguage) {
  UseTexts(EnglishTexts);
  RecordingLog log;
  EventLogSink sink(log);
  HistoryEntry entry = EntryOf(Outcome::Postponed);
  entry.task.clear();
  entry.minutes = 10;
  sink.Record(entry);
  ASSERT_EQ(log.events.size(), 1u);
  const auto& strings = log.events[0].strings;
  EXPECT_EQ(strings[0], L"(unnamed)");
  EXPECT_EQ(strings[1], L"Display off");
  EXPECT_EQ(strings[2], L"2024-05-01 22:30:00");
  EXPECT_EQ(strings[4], L"Postponed by 10 minutes.");
}

// Event Viewer's User column: the account the program runs as.
TEST_F(EventLogSinkTest, EachEventIsFiledUnderTheUsersSid) {
  const UserAccount account = CurrentUserAccount();
  ASSERT_FALSE(account.sid.empty());
  RecordingLog log;
  EventLogSink sink(log);
  sink.Record(EntryOf(Outcome::Armed));
  ASSERT_EQ(log.events.size(), 1u);
  // The recorder copied the SID at its full length, so this compares every byte and not merely the
  // beginning.
  EXPECT_EQ(log.events[0].user, account.sid);
}

// Opened once, whatever the log answers, and closed once when the sink goes.
TEST_F(EventLogSinkTest, TheSourceIsOpenedOnceAndClosedWithTheSink) {
  RecordingLog log;
  log.accepts = false;
  {
    EventLogSink sink(log);
    // Three entries, one outcome twice: each gives an event of its own, though the log answers
    // FALSE to each.
    for (const Outcome outcome : {Outcome::Armed, Outcome::CarriedOut, Outcome::Armed}) sink.Record(EntryOf(outcome));
    EXPECT_EQ(log.events.size(), 3u) << "a refused event does not stop the next";
    EXPECT_TRUE(log.deregistered.empty());
  }
  // The inner block has ended, so the sink is destroyed by now. One name in this list for three
  // entries shows that the handle was kept from one entry to the next.
  EXPECT_EQ(log.registered, std::vector<std::wstring>{L"Sundrevel"});
  EXPECT_EQ(log.deregistered, std::vector<HANDLE>{Source});
}

// A null source must not be used: neither ReportEventW nor DeregisterEventSource may be called
// with it, and the sink's destructor runs before the checks.
TEST_F(EventLogSinkTest, WithoutTheLogNothingIsReportedOrClosed) {
  RecordingLog log;
  log.opens = false;
  {
    EventLogSink sink(log);
    sink.Record(EntryOf(Outcome::Missed));
  }
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(log.deregistered.empty());
}

// A per-user install registers no source: the log opens all the same, and
// takes the event with its texts alone.
TEST_F(EventLogSinkTest, TheSystemsLogOpensForASourceNobodyRegistered) {
  // The system's own calls, with no recorder between: this test writes a real event to the log of
  // the machine it runs on.
  SystemEventLogCalls calls;
  const HANDLE source = calls.RegisterEventSourceW(L"Sundrevel");
  ASSERT_NE(source, nullptr) << GetLastError();
  // Five strings with the last one empty, the same shape the sink gives an entry that has no
  // reason.
  const wchar_t* strings[] = {L"test", L"test", L"test", L"test", L""};
  EXPECT_TRUE(calls.ReportEventW(source, EVENTLOG_INFORMATION_TYPE, 101, nullptr, 5, strings));
  EXPECT_TRUE(calls.DeregisterEventSource(source));
}

}  // namespace
