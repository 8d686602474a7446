/*
 * Turns running totals into the last moment the computer was busy. A reading opens with a baseline
 * of totals; later looks add up network bytes, and once the span is long enough the differences
 * are judged and the next reading opens from the same totals.
 */
#include "ComputerActivity.h"

#include <algorithm>

namespace {

std::uint64_t Moved(std::uint64_t from, std::uint64_t to, bool wraps32) {
  // Subtraction modulo 2^32 survives one wrap: from 0xFFFFFF00 to 0x100 is 512 bytes.
  if (wraps32) return static_cast<std::uint32_t>(to - from);
  return to >= from ? to - from : 0;  // the count started again: nothing known
}

}  // namespace

void ComputerActivity::Reset() {
  started_ = false;
  lastBusy_ = 0;
}

Milliseconds ComputerActivity::LastBusy(Milliseconds steadyNow) {
  const bool gap = steadyNow - lastLook_ > LongestGap || steadyNow < lastLook_;
  // 64-bit counts are taken when a reading ends; 32-bit ones at every look,
  // so that none goes round twice unseen.
  if (started_ && !gap && !counts32_ && steadyNow - readingFrom_ < ReadingSpan) {
    lastLook_ = steadyNow;
    return lastBusy_;
  }
  const ActivityTotals totals = counters_.Read();
  judgesProcessor_ = totals.processor.has_value();
  counts32_ = std::any_of(totals.interfaces.begin(), totals.interfaces.end(),
                          [](const InterfaceBytes& counts) { return counts.wraps32; });
  // Only a new baseline is taken here, as the stretch before it cannot be judged; lastBusy_ keeps
  // its value over a gap.
  if (!started_ || gap) {
    started_ = true;
    readingFrom_ = lastLook_ = steadyNow;
    processorFrom_ = totals.processor;
    lastInterfaces_ = totals.interfaces;
    bytes_ = 0;
    return lastBusy_;
  }
  lastLook_ = steadyNow;
  AddBytes(totals);
  const Milliseconds span = steadyNow - readingFrom_;
  if (span < ReadingSpan) return lastBusy_;

  // Multiplied out to avoid division: over 5000 ms the threshold is 51200 bytes.
  bool busy = bytes_ * 1000 >= BusyBytesPerSecond * static_cast<std::uint64_t>(span);
  if (processorFrom_ && totals.processor && totals.processor->total > processorFrom_->total) {
    const std::uint64_t total = totals.processor->total - processorFrom_->total;
    const std::uint64_t idleFrom = processorFrom_->idle, idleTo = totals.processor->idle;
    // An idle count that went backwards is taken as wholly idle, and the cap keeps total - idle
    // from wrapping below zero.
    const std::uint64_t idle = idleTo >= idleFrom ? std::min(idleTo - idleFrom, total) : total;
    busy = busy || (total - idle) * 100 >= BusyPercent * total;
  }
  if (busy) lastBusy_ = steadyNow;
  readingFrom_ = steadyNow;
  processorFrom_ = totals.processor;
  bytes_ = 0;
  return lastBusy_;
}

// Per interface, from its last totals; one that is new counts from now.
void ComputerActivity::AddBytes(const ActivityTotals& totals) {
  for (const InterfaceBytes& now : totals.interfaces) {
    for (const InterfaceBytes& before : lastInterfaces_) {
      // Matched by number, since interfaces may come and go between looks.
      if (before.index != now.index) continue;
      bytes_ += Moved(before.in, now.in, now.wraps32) + Moved(before.out, now.out, now.wraps32);
      break;
    }
  }
  lastInterfaces_ = totals.interfaces;
}
