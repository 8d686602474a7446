// Whether the computer is at work, read from the totals Windows keeps.
#include <gtest/gtest.h>

#include <deque>

#include "ComputerActivity.h"

namespace {

constexpr Milliseconds Second = 1000;

// Totals after `seconds` of a processor `busy` share busy and `bytes` a
// second on one interface.
ActivityTotals After(int seconds, double busy, std::uint64_t bytes, ActivityTotals from) {
  const auto span = static_cast<std::uint64_t>(seconds) * 10'000'000;
  if (from.processor) {
    from.processor->total += span;
    from.processor->idle += static_cast<std::uint64_t>(static_cast<double>(span) * (1.0 - busy));
  }
  from.interfaces[0].in += bytes * static_cast<std::uint64_t>(seconds);
  if (from.interfaces[0].wraps32) from.interfaces[0].in &= 0xFFFFFFFF;
  return from;
}

// Totals that grow steadily from `start` on, as the processor and the
// network work, at the moment the test sets.
class SteadyCounters : public ActivityCounters {
 public:
  ActivityTotals Read() override {
    ++reads;
    return After(static_cast<int>((now - startedAt) / Second), busy, bytesPerSecond, start);
  }
  ActivityTotals start;
  Milliseconds startedAt = 0, now = 0;
  double busy = 0;
  std::uint64_t bytesPerSecond = 0;
  int reads = 0;
};

// Totals as the test lays them out, one for each look.
class ScriptedCounters : public ActivityCounters {
 public:
  ActivityTotals Read() override {
    ActivityTotals totals = script.front();
    if (script.size() > 1) script.pop_front();
    return totals;
  }
  std::deque<ActivityTotals> script;
};

TEST(ComputerActivity, AReadingIsBusyByItsProcessorOrItsNetwork) {
  struct Case {
    const char* what;
    double busy;
    std::uint64_t bytesPerSecond;
    bool processorKnown, wraps32;
    bool judgedBusy;
  };
  const Case cases[] = {
      {"quiet", 0.05, 1024, true, false, false},
      {"the processor a tenth busy", 0.10, 0, true, false, true},
      {"the network at 10 KB/s", 0.0, 10 * 1024, true, false, true},
      {"just under on both", 0.09, 10 * 1024 - 1, true, false, false},
      {"a 32-bit count going round", 0.0, 1024, true, true, false},
      {"a 32-bit count going round, busy", 0.0, 20 * 1024, true, true, true},
      {"XP before SP1: the processor is not judged", 0.9, 0, false, false, false},
      {"XP before SP1: the network still is", 0.0, 20 * 1024, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActivityTotals start;
    if (c.processorKnown) start.processor = ProcessorTimes{1'000'000, 5'000'000};
    // A 32-bit count just short of going round.
    start.interfaces.push_back({3, c.wraps32 ? 0xFFFFFF00u : 1'000'000u, 0, c.wraps32});
    SteadyCounters counters;
    counters.start = start;
    counters.startedAt = 100 * Second;
    counters.busy = c.busy;
    counters.bytesPerSecond = c.bytesPerSecond;
    ComputerActivity activity(counters);
    for (const Milliseconds at : {100, 103}) {
      counters.now = at * Second;
      EXPECT_EQ(activity.LastBusy(counters.now), 0) << "a reading lasts five seconds at least";
    }
    counters.now = 106 * Second;
    EXPECT_EQ(activity.LastBusy(counters.now), c.judgedBusy ? 106 * Second : 0);
    EXPECT_EQ(activity.JudgesProcessor(), c.processorKnown);
    EXPECT_EQ(counters.reads, c.wraps32 ? 3 : 2) << "32-bit counts at every look, others as a reading ends";
  }
}

TEST(ComputerActivity, ABusyReadingIsRememberedUntilTheNextAndAGapStartsAfresh) {
  ActivityTotals totals;
  totals.processor = ProcessorTimes{};
  totals.interfaces.push_back({1, 0, 0, false});
  ScriptedCounters counters;
  counters.script = {totals};
  for (const double busy : {0.0, 0.5, 0.0, 0.0}) counters.script.push_back(totals = After(5, busy, 0, totals));
  // Asleep for an hour: the reading across it means nothing.
  counters.script.push_back(totals = After(3600, 1.0, 0, totals));
  counters.script.push_back(totals = After(5, 0.0, 0, totals));
  ComputerActivity activity(counters);
  const Milliseconds looks[] = {0, 5, 10, 15, 20, 3620, 3625};
  const Milliseconds busy[] = {0, 0, 10, 10, 10, 10, 10};
  for (std::size_t i = 0; i < std::size(looks); ++i) {
    EXPECT_EQ(activity.LastBusy(looks[i] * Second), busy[i] * Second) << "at " << looks[i] << " s";
  }
  // A network interface that came or went counts from its first look.
  totals.interfaces.push_back({2, 1ull << 40, 1ull << 40, false});
  counters.script = {After(5, 0.0, 0, totals)};
  EXPECT_EQ(activity.LastBusy(3630 * Second), 10 * Second);
}

}  // namespace
