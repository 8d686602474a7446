#pragma once

#include "ComputerActivity.h"

// The processor's times and the network interfaces' byte counts, as
// Windows keeps them. Every call is found at run time: GetSystemTimes is not
// on XP before SP1, GetIfTable2 not before Vista (GetIfTable then, whose
// counts are 32 bits).
class WinActivityCounters : public ActivityCounters {
 public:
  ActivityTotals Read() override;
};

// False on XP before SP1: there the processor cannot be judged.
bool ProcessorTimesAvailable();
