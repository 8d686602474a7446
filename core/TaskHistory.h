#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "History.h"
#include "Registry.h"

// The history of a user's tasks as the registry keeps it: the last
// MostHistoryEntries entries, oldest first, and when the program last
// started, in one REG_BINARY value beside the task (a copy that knows
// nothing of it leaves it alone). Little-endian throughout:
//
//   u32 version (1)
//   f64 lastStart     the local time the program last started; 0: never
//   u32 count         at most MostHistoryEntries
//   count entries, each:
//     f64 at, f64 moment        local times
//     i32 action                an action code
//     u8  outcome, u8 origin    the enums' values, in their order
//     i32 minutes               0 unless postponed
//     str task, str reason      u16 length in UTF-16 units, then the units
//
// A value of another version, size or field is damaged as a whole.
constexpr std::u16string_view HistoryValueName = u"History";
constexpr std::size_t MostHistoryEntries = 200;

struct KeptHistory {
  TDateTime lastStart = 0.0;
  std::vector<HistoryEntry> entries;  // oldest first
  bool operator==(const KeptHistory&) const = default;
};

std::vector<std::uint8_t> EncodeHistory(const KeptHistory& history);
// None when the bytes are not a history of this form.
std::optional<KeptHistory> DecodeHistory(std::span<const std::uint8_t> bytes);

// The history kept in the user's registry: each entry is written as it
// comes, the oldest dropped beyond MostHistoryEntries.
class HistoryLog : public HistorySink {
 public:
  explicit HistoryLog(Registry& registry) : registry_(registry) {}

  // Reads what is kept. A damaged history is started afresh (the tasks
  // are not touched): its error is returned, to be shown once.
  std::optional<std::u16string> Load();
  void Record(const HistoryEntry& entry) noexcept override;
  // The program starts now, and has told what came since it last started.
  // Written only when something came: a start alone writes nothing, and
  // the next entry's write keeps it.
  void MarkStart(TDateTime now) noexcept;

  const std::vector<HistoryEntry>& Entries() const { return kept_.entries; }
  TDateTime LastStart() const { return kept_.lastStart; }

 private:
  void Write() noexcept;

  Registry& registry_;
  KeptHistory kept_;
};
