#pragma once

#include <vector>

#include "History.h"

// The history in memory: every entry recorded, in order.
class MemoryHistory : public HistorySink {
 public:
  void Record(const HistoryEntry& entry) noexcept override { entries.push_back(entry); }
  std::vector<HistoryEntry> entries;
};
