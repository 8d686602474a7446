#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "History.h"

// Every entry goes to each of several sinks: the history kept, the event
// log.
class HistorySinks : public HistorySink {
 public:
  HistorySinks(std::initializer_list<std::reference_wrapper<HistorySink>> sinks) : sinks_(sinks) {}
  void Add(HistorySink& sink) { sinks_.push_back(sink); }
  void Record(const HistoryEntry& entry) noexcept override {
    for (HistorySink& sink : sinks_) sink.Record(entry);
  }

 private:
  std::vector<std::reference_wrapper<HistorySink>> sinks_;
};

// A sink that keeps nothing: for a scheduler with no history.
HistorySink& NoHistory();
