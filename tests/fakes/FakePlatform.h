#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform.h"
#include "ComputerActivity.h"
#include "PowerActions.h"
#include "ProgramEnd.h"
#include "TaskScheduler.h"

// A clock that moves only when the test says: time passing moves the system
// clock and the steady count alike; setting the wall clock moves the system
// clock alone. Local time is universal time plus an offset that summer time
// raises by an hour between two universal moments.
class FakeClock : public Clock {
 public:
  TDateTime Now() const override;
  TDateTime UniversalNow() const override;
  Milliseconds LocalOffsetAt(TDateTime universal) const override;
  Milliseconds SteadyNow() const override { return steady; }
  Milliseconds LastInput() const override { return lastInput; }

  // Real time passes.
  void Pass(Milliseconds span);
  // Real time passes until the wall clock shows `local`, or goes back to it.
  void PassTo(TDateTime local);
  // The wall clock is set to show `local`; no real time passes.
  void SetWallClock(TDateTime local);
  // The first universal moment at which the wall clock shows `local`.
  Milliseconds UniversalShowing(TDateTime local) const;
  // Someone touches the keyboard or the mouse.
  void Input() { lastInput = steady; }

  Milliseconds universal = 0;  // whole milliseconds, so that no error adds up
  Milliseconds steady = 0;
  Milliseconds lastInput = 0;
  Milliseconds standardOffset = 0;
  TDateTime summerFrom = 0.0, summerUntil = 0.0;  // universal
  std::function<void()> onRead;  // runs on each reading of the system clock
};

// The long time format "H:mm:ss".
class FakeTimeFormat : public TimeFormat {
 public:
  std::u16string Format(const TimeParts& time) const override;
};

class FixedWindowsVersion : public WindowsVersion {
 public:
  explicit FixedWindowsVersion(unsigned major) : major_(major) {}
  unsigned MajorVersion() const override { return major_; }

 private:
  unsigned major_;
};

// One log, in call order, of what the scheduler did to the display, the
// message queue and the power actions, e.g. "left 0:29:59" or "power sleep".
using EventLog = std::vector<std::string>;

// Each value the scheduler publishes: the view as it stands, and in the log
// each text that changed, in the order a window shows them: "due …",
// "action …", "left …", "failed …", then "hint …". The repeat and the
// warning window are not logged (set with the due time and renewed every
// second); how often the warning window came up is counted (each time with
// the warning sound).
class RecordingDisplay : public TaskViewer {
 public:
  explicit RecordingDisplay(EventLog& log) : log_(log) {}
  void ShowTask(const TaskView& shown) override;
  void ShowNotice(const Notice& notice) override;
  // Not logged: most changes of the task do it.
  void ForgetNotice() override { ++forgotten; }
  // Not logged: every tick does it.
  void ScheduleTick(unsigned milliseconds) override;
  void StopTimer() override;

  TaskView view;
  int published = 0;  // values shown
  int warningsShown = 0;
  // Runs inside the next showing of a hint, as a message sent meanwhile
  // would; once.
  std::function<void()> duringHint;
  Notice notice;
  int forgotten = 0;
  bool timerRunning = false;
  unsigned nextTick = 0;

 private:
  EventLog& log_;
};

class RecordingPoster : public MessagePoster {
 public:
  explicit RecordingPoster(EventLog& log) : log_(log) {}
  void PostToMainWindow(unsigned message) override;

 private:
  EventLog& log_;
};

// A computer whose processor and network work steadily at what the test
// sets, on the fake clock's steady time.
class SteadyActivity : public ActivityCounters {
 public:
  explicit SteadyActivity(const FakeClock& clock) : clock_(clock) {}
  ActivityTotals Read() override;

  double busyShare = 0.0;
  std::uint64_t bytesPerSecond = 0;
  bool processorKnown = true;  // false: as on XP before SP1
  int reads = 0;

 private:
  const FakeClock& clock_;
  Milliseconds lastRead_ = 0;
  ProcessorTimes processor_;
  std::uint64_t bytes_ = 0;
};

// Processes the test starts and ends; some cannot be opened.
class FakeProcesses : public Processes {
 public:
  std::vector<std::uint32_t> Running(const AwaitedProgram& program) override;
  bool Open(std::uint32_t pid) override;
  bool HasEnded(std::uint32_t pid) override;
  void Close(std::uint32_t pid) override;

  struct Process {
    std::uint32_t pid;
    std::u16string name;
    bool openable = true;
  };
  void Start(Process process) { running.push_back(std::move(process)); }
  void End(std::uint32_t pid);

  std::vector<Process> running;
  std::vector<std::uint32_t> opened;  // waited for now
  int looks = 0;
};

// Windows the test opens and closes, from the top down; a closed window's
// handle may be given again to a window of another thread.
class FakeWindows : public Windows {
 public:
  std::optional<OpenWindow> FindTitled(std::u16string_view text) override;
  bool StillOpen(const OpenWindow& window) override;

  struct Window {
    OpenWindow id;
    std::u16string title;
  };
  // On top of the others.
  void Open(Window window) { open.insert(open.begin(), std::move(window)); }
  void Close(std::uintptr_t handle);

  std::vector<Window> open;
  int looks = 0;  // FindTitled and StillOpen alike
};

class RecordingPower : public PowerActions {
 public:
  explicit RecordingPower(EventLog& log) : log_(log) {}
  PowerOutcome PowerShutdown() override { return Record("shutdown"); }
  PowerOutcome PowerReboot() override { return Record("reboot"); }
  PowerOutcome PowerSleep() override { return Record("sleep"); }
  PowerOutcome PowerMonitorOff() override { return Record("monitor off"); }
  PowerOutcome PowerHibernate() override { return Record("hibernate"); }
  PowerOutcome PowerLogOff() override { return Record("log off"); }
  PowerOutcome PowerLock() override { return Record("lock"); }
  bool HibernateAllowed() override { return hibernateAllowed; }
  // Not logged: the calls are kept apart, in order.
  void KeepAwake(bool on) override {
    awake = on;
    awakeCalls.push_back(on);
  }

  std::function<void()> during;  // runs inside each action
  std::u16string refusal;        // not empty: each action fails with this message
  bool awake = false;
  std::vector<bool> awakeCalls;
  bool hibernateAllowed = true;

 private:
  PowerOutcome Record(const char* action);
  EventLog& log_;
};
