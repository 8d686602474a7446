// Records one entry of the history through the program's event log sink,
// as the program does, for the end-to-end tests to trace:
//   record_event OUTCOME TASK [REASON]
// OUTCOME: armed, carriedout, missed, refused, notcarriedout, stopped,
// postponed (by 10 minutes), skipped or leftout; TASK "-" for the unnamed
// task. The action is display off, its moment 2024-05-01 22:30.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "DateTime.h"
#include "EventLogSink.h"
#include "TaskActions.h"
#include "WideText.h"

namespace {

const std::pair<const wchar_t*, Outcome> Outcomes[] = {
    {L"armed", Outcome::Armed},     {L"carriedout", Outcome::CarriedOut}, {L"missed", Outcome::Missed},
    {L"refused", Outcome::Refused}, {L"notcarriedout", Outcome::NotCarriedOut}, {L"stopped", Outcome::Stopped},
    {L"postponed", Outcome::Postponed}, {L"skipped", Outcome::Skipped}, {L"leftout", Outcome::LeftOut},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: record_event OUTCOME TASK [REASON]\n");
    return 2;
  }
  HistoryEntry entry;
  const std::wstring outcome = argv[1];
  const auto found = std::find_if(std::begin(Outcomes), std::end(Outcomes),
                                  [&](const auto& known) { return outcome == known.first; });
  if (found == std::end(Outcomes)) return 2;
  entry.outcome = found->second;
  entry.task = std::wstring(argv[2]) == L"-" ? std::u16string() : Utf16(argv[2]);
  entry.action = actMonitorOff;
  entry.moment = EncodeDateTime(2024, 5, 1, 22, 30, 0, 0);
  entry.at = entry.moment;
  entry.minutes = 10;
  if (argc > 3) entry.reason = Utf16(argv[3]);
  WindowsEventLog().Record(entry);
  return 0;
}
