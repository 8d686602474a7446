#pragma once

#include <string_view>

#include "TaskTexts.h"

// What the main window shows of the task, and its countdown timer.
class TaskDisplay {
 public:
  virtual ~TaskDisplay() = default;
  virtual void ShowDueTime(std::u16string_view text) = 0;   // lb_lasttime
  virtual void ShowAction(std::u16string_view text) = 0;    // lb_action
  virtual void ShowTimeLeft(std::u16string_view text) = 0;  // lb_lefttime
  virtual void ShowHint(std::u16string_view text) = 0;      // the tray icon's hint
  // What the task repeats on or waits for where its due time does not say
  // it ("工作日", "无人操作 30 分钟"); empty for a task of today or of every
  // day, and while none is armed.
  virtual void ShowRepeat(std::u16string_view text) = 0;
  // A balloon at the tray icon; one asked for while the icon is not there
  // yet is held until it is.
  virtual void ShowNotice(const Notice& notice) = 0;
  // The task changed: a balloon still held would tell of what is past.
  virtual void ForgetNotice() = 0;
  // The next tick comes this many milliseconds from now (1 to 1000),
  // whether the timer runs or not.
  virtual void ScheduleTick(unsigned milliseconds) = 0;
  virtual void StopTimer() = 0;
};

class MessagePoster {
 public:
  virtual ~MessagePoster() = default;
  // Queues the message; the main window handles it when its loop gets there.
  virtual void PostToMainWindow(unsigned message) = 0;
};
