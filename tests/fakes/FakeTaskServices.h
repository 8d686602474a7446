#pragma once

#include "FakePlatform.h"
#include "MemoryHistory.h"
#include "MemoryRegistry.h"
#include "TaskScheduler.h"
#include "TaskStore.h"

// Everything a scheduler under test runs on: a clock that moves only when
// told, a display and a poster that log what they are given, a registry in
// memory, a history in memory, and processes, windows and the computer's
// work as the test sets them. A test fixture derives from it and hands Services() to its
// scheduler.
struct FakeTaskServices {
  TaskServices Services() {
    return {clock, format, display, poster, power, store, activity, processes, windows, history};
  }

  EventLog log;
  FakeClock clock;
  FakeTimeFormat format;
  RecordingDisplay display{log};
  RecordingPoster poster{log};
  RecordingPower power{log};
  MemoryRegistry registry;
  FixedWindowsVersion version{6};
  TaskStore store{registry, version};
  TShutData task;
  SteadyActivity activity{clock};
  FakeProcesses processes;
  FakeWindows windows;
  MemoryHistory history;
};
