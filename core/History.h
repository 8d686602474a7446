#pragma once

#include <cstdint>
#include <string>

#include "DateTime.h"

// What became of a task's moment, or of the task: each is one entry of the
// history, and one event in the Windows log.
enum class Outcome {
  Armed,          // 已设置
  CarriedOut,     // 已执行: Windows took the action
  Missed,         // 错过: the computer was asleep or off, or the program held up
  Refused,        // 未执行: Windows refused the action, with its reason
  NotCarriedOut,  // 未执行: Windows took a shutdown, restart or log off, but the session went on
  LeftOut,        // 已省略: a harder action came within the minute
  Skipped,        // 已跳过
  Postponed,      // 已推迟
  Stopped,        // 已停止
};

// Where an entry's change came from.
enum class Origin {
  None,            // the moment itself: carried out, missed, refused, left out
  SettingsWindow,  // the settings window, or the list of tasks
  Tray,            // the tray menu, the main window or the warning window
  Command,         // a command line
  Policy,          // the administrator's policy
  Logon,           // the start of the program, at logon or by hand
};

struct HistoryEntry {
  TDateTime at = 0.0;        // when it happened, on the local clock
  std::u16string task{};     // its name; empty: the unnamed task
  std::int32_t action = 0;   // the task's action code
  TDateTime moment = 0.0;    // the task's moment it concerns
  Outcome outcome = Outcome::Armed;
  Origin origin = Origin::None;
  int minutes = 0;           // Postponed: by how many
  std::u16string reason{};   // Refused, NotCarriedOut, Missed: why, in words
  bool operator==(const HistoryEntry&) const = default;
};

// The Windows Application log's event of each outcome, from source
// "Sundrevel".
constexpr unsigned EventIdOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Armed: return 100;
    case Outcome::CarriedOut: return 101;
    case Outcome::Missed: return 102;
    case Outcome::Refused:
    case Outcome::NotCarriedOut: return 103;
    case Outcome::Stopped: return 104;
    case Outcome::Postponed:
    case Outcome::Skipped: return 105;
    case Outcome::LeftOut: return 106;
  }
  return 0;
}

// Where the entries go: the history kept in the registry, the event log.
// Recording never throws: what cannot be kept is lost, the task goes on.
class HistorySink {
 public:
  virtual ~HistorySink() = default;
  virtual void Record(const HistoryEntry& entry) noexcept = 0;
};
