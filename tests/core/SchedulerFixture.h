// The scheduler with every service it uses faked: a clock that only moves
// when told, a display and a poster that log what they are given, a
// registry in memory. Shared by the scheduler's tests, one file per area.
//
// Not in an unnamed namespace: GoogleTest wants the one fixture class for
// every test of a suite, whichever file holds it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "TaskBoard.h"
#include "TaskScheduler.h"
#include "TaskTexts.h"
#include "Utf.h"
#include "fakes/FakeTaskServices.h"
#include "fakes/MemoryShelf.h"

inline constexpr double OneMs = 1.0 / MSecsPerDay;

inline constexpr Milliseconds Second = 1000, Minute = 60 * Second, Hour = 60 * Minute;

class SchedulerTest : public ::testing::Test, protected FakeTaskServices {
 protected:
  // A clock time on 2026-12-15, or some days from it.
  static TDateTime At(int hour, int minute, int second = 0, int ms = 0, int days = 0) {
    return EncodeDateTime(2026, 12, 15, hour, minute, second, ms) + days;
  }

  std::u16string Text(TDateTime value) const { return TimeText(value, format); }

  // The record as the next start of the program would load it.
  TShutData Stored() {
    TShutData stored;
    stored.LoadSetting(registry);
    return stored;
  }

  void Arm(TDateTime now, const Task& choice) {
    clock.PassTo(now);
    (void)scheduler.StartTask(choice);
    scheduler.WMTaskStart();
    sinceTick = 0;
    log.clear();
  }

  void TickAt(TDateTime now) {
    clock.PassTo(now);
    scheduler.TaskTick();
    sinceTick = 0;
  }

  // Ticks as the timer would, each when the last one asked for it, until
  // `span` of real time has passed or the timer stops. Returns each time
  // left shown on the way.
  std::vector<std::string> RunFor(Milliseconds span) {
    std::vector<std::string> shown;
    while (display.timerRunning && span >= display.nextTick - sinceTick) {
      const Milliseconds step = display.nextTick - sinceTick;
      span -= step;
      clock.Pass(step);
      sinceTick = 0;
      const auto before = log.size();
      scheduler.TaskTick();
      for (auto entry = log.begin() + static_cast<std::ptrdiff_t>(before); entry != log.end(); ++entry) {
        if (entry->starts_with("left ")) shown.push_back(entry->substr(5));
      }
    }
    clock.Pass(span);
    sinceTick += span;
    return shown;
  }

  // The whole seconds of the time left on display.
  int SecondsLeft() const {
    int hours = 0, minutes = 0, seconds = 0;
    std::sscanf(ToUtf8(display.view.timeLeft).c_str(), "%d:%d:%d", &hours, &minutes, &seconds);
    return (hours * 60 + minutes) * 60 + seconds;
  }

  bool Fired() const {
    return std::any_of(log.begin(), log.end(), [](const std::string& entry) { return entry.starts_with("power"); });
  }

  Milliseconds sinceTick = 0;  // since the last tick, as the timer counts
  MemoryShelf shelf;
  TaskBoard board{task, Services(), shelf};
  TaskScheduler& scheduler = board.Unnamed();
};
