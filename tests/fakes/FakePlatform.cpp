/*
 * Stands in for the clock, display, message queue, power actions, activity counters, processes and
 * windows with plain state that a test sets and reads back. Time moves only through the clock,
 * which the activity counters read to work out how much they have grown. Display, poster and power
 * append to a log they hold by reference, so given the same log, their entries show the order of
 * calls across them. Hooks run inside certain calls, letting a test change state midway.
 */
#include "FakePlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "AsciiCase.h"
#include "Utf.h"

namespace {

constexpr Milliseconds OneHour = 3600 * 1000;

TDateTime Days(Milliseconds span) {
  return static_cast<double>(span) / MSecsPerDay;
}

}  // namespace

TDateTime FakeClock::Now() const {
  const TDateTime now = UniversalNow();
  return now + Days(LocalOffsetAt(now));
}

TDateTime FakeClock::UniversalNow() const {
  // The hook runs before the value is taken, so a change it makes to the clock shows in this same
  // reading.
  if (onRead) onRead();
  return Days(universal);
}

Milliseconds FakeClock::LocalOffsetAt(TDateTime moment) const {
  const bool summer = moment >= summerFrom && moment < summerUntil;
  return standardOffset + (summer ? OneHour : 0);
}

void FakeClock::Pass(Milliseconds span) {
  universal += span;
  steady += span;
}

void FakeClock::PassTo(TDateTime local) {
  // For a moment already past the span is negative, and the steady count goes back as well.
  Pass(UniversalShowing(local) - universal);
}

void FakeClock::SetWallClock(TDateTime local) {
  universal = UniversalShowing(local);
}

Milliseconds FakeClock::UniversalShowing(TDateTime local) const {
  const auto wanted = static_cast<Milliseconds>(std::llround(local * MSecsPerDay));
  // Summer time is tried first, so a local time shown twice gives the earlier moment. With
  // standard offset 0 and summer ending at 01:00 universal, local 01:30 gives 00:30, not 01:30.
  for (const Milliseconds offset : {standardOffset + OneHour, standardOffset}) {
    if (LocalOffsetAt(Days(wanted - offset)) == offset) return wanted - offset;
  }
  return wanted - standardOffset;  // in the hour skipped
}

std::u16string FakeTimeFormat::Format(const TimeParts& time) const {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", time.hour, time.minute, time.second);
  return FromUtf8(text);
}

// As a window does, field by field; a newer value shown from within the
// hint's showing is the one that stands.
void RecordingDisplay::ShowTask(const TaskView& shown) {
  ++published;
  // Compared before the view is replaced: a warning counts when none stood or its `coming`
  // differs, not on each renewal.
  if (shown.warning && (!view.warning || view.warning->coming != shown.warning->coming)) ++warningsShown;
  const TaskView was = std::exchange(view, shown);
  const struct {
    const char* name;
    std::u16string TaskView::*text;
  } logged[] = {{"due ", &TaskView::dueTime},
                {"action ", &TaskView::action},
                {"left ", &TaskView::timeLeft},
                {"failed ", &TaskView::actionFailed}};
  for (const auto& item : logged) {
    if (was.*item.text != shown.*item.text) log_.push_back(item.name + ToUtf8(shown.*item.text));
  }
  if (was.hint == shown.hint) return;
  log_.push_back("hint " + ToUtf8(shown.hint));
  // Emptied before it runs, so a ShowTask call from inside the hook does not start it again.
  if (const auto during = std::exchange(duringHint, nullptr)) during();
}

void RecordingDisplay::ShowNotice(const Notice& shown) {
  notice = shown;
  log_.push_back("notice " + ToUtf8(shown.text));
}

void RecordingDisplay::ScheduleTick(unsigned milliseconds) {
  timerRunning = true;
  nextTick = milliseconds;
}

void RecordingDisplay::StopTimer() {
  timerRunning = false;
  log_.push_back("timer off");
}

void RecordingPoster::PostToMainWindow(unsigned message) {
  log_.push_back(message == WM_TASKSTART  ? "post WM_TASKSTART"
                 : message == WM_TASKSTOP ? "post WM_TASKSTOP"
                                          : "post " + std::to_string(message));
}

PowerOutcome RecordingPower::Record(const char* action) {
  log_.push_back(std::string("power ") + action);
  // Runs before `refusal` is read, so the hook can still decide how this action ends.
  if (during) during();
  return {refusal.empty(), refusal};
}

ActivityTotals SteadyActivity::Read() {
  ++reads;
  const Milliseconds now = clock_.SteadyNow();
  const auto elapsed = static_cast<std::uint64_t>(now > lastRead_ ? now - lastRead_ : 0);
  lastRead_ = now;
  processor_.total += elapsed * 10000;
  // With busyShare 0.25, 1000 ms add 10,000,000 to the total and 7,500,000 to idle.
  processor_.idle += static_cast<std::uint64_t>(static_cast<double>(elapsed * 10000) * (1.0 - busyShare));
  bytes_ += elapsed * bytesPerSecond / 1000;
  ActivityTotals totals;
  if (processorKnown) totals.processor = processor_;
  // Subtracting keeps the sum exact for odd counts: 5 bytes split into 2 and 3.
  totals.interfaces.push_back({7, bytes_ / 2, bytes_ - bytes_ / 2, false});
  return totals;
}

std::vector<std::uint32_t> FakeProcesses::Running(const AwaitedProgram& program) {
  ++looks;
  std::vector<std::uint32_t> pids;
  for (const Process& process : running) {
    // A program without a name is matched by pid alone; a name can match several processes.
    if (program.name.empty() ? process.pid == program.pid : EqualIgnoringAsciiCase(process.name, program.name)) {
      pids.push_back(process.pid);
    }
  }
  return pids;
}

bool FakeProcesses::Open(std::uint32_t pid) {
  for (const Process& process : running) {
    if (process.pid == pid && process.openable) {
      opened.push_back(pid);
      return true;
    }
  }
  return false;
}

bool FakeProcesses::HasEnded(std::uint32_t pid) {
  const bool ended = std::none_of(running.begin(), running.end(), [&](const Process& p) { return p.pid == pid; });
  // Finding the end also drops the pid from `opened`, with no Close needed from the caller.
  if (ended) Close(pid);
  return ended;
}

void FakeProcesses::Close(std::uint32_t pid) {
  std::erase(opened, pid);
}

std::optional<OpenWindow> FakeWindows::FindTitled(std::u16string_view text) {
  ++looks;
  for (const Window& window : open) {
    if (TitleHolds(window.title, text)) return window.id;
  }
  return std::nullopt;
}

bool FakeWindows::StillOpen(const OpenWindow& window) {
  ++looks;
  return std::any_of(open.begin(), open.end(), [&](const Window& w) { return w.id == window; });
}

void FakeWindows::Close(std::uintptr_t handle) {
  std::erase_if(open, [&](const Window& w) { return w.id.handle == handle; });
}

void FakeProcesses::End(std::uint32_t pid) {
  // `opened` keeps the pid until HasEnded or Close is called.
  std::erase_if(running, [&](const Process& p) { return p.pid == pid; });
}
