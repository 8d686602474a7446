#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform.h"
#include "PowerActions.h"
#include "TaskScheduler.h"

class FakeClock : public Clock {
 public:
  TDateTime Now() const override {
    if (onRead) onRead();
    return now;
  }
  TDateTime now = 0.0;
  std::function<void()> onRead;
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

class RecordingDisplay : public TaskDisplay {
 public:
  explicit RecordingDisplay(EventLog& log) : log_(log) {}
  void ShowDueTime(std::u16string_view text) override;
  void ShowAction(std::u16string_view text) override;
  void ShowTimeLeft(std::u16string_view text) override;
  void ShowHint(std::u16string_view text) override;
  void StartTimer() override;
  void StopTimer() override;

  std::u16string dueTime, action, timeLeft, hint;
  bool timerRunning = false;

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

class RecordingPower : public PowerActions {
 public:
  explicit RecordingPower(EventLog& log) : log_(log) {}
  void PowerShutdown() override { Record("shutdown"); }
  void PowerReboot() override { Record("reboot"); }
  void PowerSleep() override { Record("sleep"); }
  void PowerMonitorOff() override { Record("monitor off"); }

  std::function<void()> during;  // runs inside each action

 private:
  void Record(const char* action);
  EventLog& log_;
};
