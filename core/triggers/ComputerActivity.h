#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform.h"

// The running totals of the computer's own work, as Windows keeps them.
struct ProcessorTimes {
  std::uint64_t idle = 0, total = 0;  // 100 ns, over all processors; total holds idle
};
struct InterfaceBytes {
  std::uint32_t index = 0;  // the interface's number
  std::uint64_t in = 0, out = 0;
  bool wraps32 = false;  // the counts are 32 bits and start again at 0 past 4 GiB
};
struct ActivityTotals {
  std::optional<ProcessorTimes> processor;  // none where Windows cannot tell (XP before SP1)
  std::vector<InterfaceBytes> interfaces;   // every network interface but loopback
};

class ActivityCounters {
 public:
  virtual ~ActivityCounters() = default;
  virtual ActivityTotals Read() = 0;
};

// Whether the computer is at work: it is busy while its processors are at
// least BusyPercent busy or its network moves at least BusyBytesPerSecond,
// judged over readings of at least ReadingSpan. Looked at with each tick;
// the totals are taken as each reading ends, and at every look where the
// network's counts are 32 bits.
class ComputerActivity {
 public:
  explicit ComputerActivity(ActivityCounters& counters) : counters_(counters) {}

  // Takes the totals at `steadyNow`; the steady moment the last busy
  // reading ended, or 0 when none was busy since Reset.
  Milliseconds LastBusy(Milliseconds steadyNow);
  // The last busy moment, without a look.
  Milliseconds LastBusySeen() const { return lastBusy_; }
  // A new spell: what was read before counts no more.
  void Reset();
  // False where the processor cannot be judged: the network alone is.
  bool JudgesProcessor() const { return judgesProcessor_; }

  static constexpr std::uint64_t BusyPercent = 10;  // of the processors' time
  static constexpr std::uint64_t BusyBytesPerSecond = 10 * 1024;
  static constexpr Milliseconds ReadingSpan = 5 * 1000;
  // Looks further apart than this (the computer slept) start a new reading.
  static constexpr Milliseconds LongestGap = 30 * 1000;

 private:
  void AddBytes(const ActivityTotals& totals);

  ActivityCounters& counters_;
  bool started_ = false;
  bool judgesProcessor_ = true;
  bool counts32_ = false;  // the network's counts go round at 4 GiB
  Milliseconds readingFrom_ = 0, lastLook_ = 0, lastBusy_ = 0;
  std::optional<ProcessorTimes> processorFrom_;
  std::vector<InterfaceBytes> lastInterfaces_;
  std::uint64_t bytes_ = 0;  // moved in this reading
};
