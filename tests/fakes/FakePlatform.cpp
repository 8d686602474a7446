#include "FakePlatform.h"

#include <cstdio>

#include "Utf.h"

std::u16string FakeTimeFormat::Format(const TimeParts& time) const {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", time.hour, time.minute, time.second);
  return FromUtf8(text);
}

void RecordingDisplay::ShowDueTime(std::u16string_view text) {
  dueTime = text;
  log_.push_back("due " + ToUtf8(text));
}

void RecordingDisplay::ShowAction(std::u16string_view text) {
  action = text;
  log_.push_back("action " + ToUtf8(text));
}

void RecordingDisplay::ShowTimeLeft(std::u16string_view text) {
  timeLeft = text;
  log_.push_back("left " + ToUtf8(text));
}

void RecordingDisplay::ShowHint(std::u16string_view text) {
  hint = text;
  log_.push_back("hint " + ToUtf8(text));
}

void RecordingDisplay::StartTimer() {
  timerRunning = true;
  log_.push_back("timer on");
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

void RecordingPower::Record(const char* action) {
  log_.push_back(std::string("power ") + action);
  if (during) during();
}
