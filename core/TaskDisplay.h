#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "TaskTexts.h"

// What the warning window shows before a shutdown, restart or sleep,
// renewed each second.
struct Warning {
  std::int32_t action = 0;
  std::u16string title;     // "Sundrevel：即将关机"
  std::u16string text;      // what will happen and when: "计算机将于 22:00:00 关机。"
  std::u16string note{};    // what the user can do where no button offers it, or who set the task
  std::u16string timeLeft;  // "0:04:59"
  bool canPostpone = false;  // offers "推迟 10 分钟" and "推迟 1 小时"
  bool canStop = false;      // offers "停止任务"
  bool operator==(const Warning&) const = default;
};

// What is shown of the task: the main window's labels, the tray icon's hint
// and balloons, the countdown timer and the warning window. Each window
// shows its part and leaves the rest.
class TaskDisplay {
 public:
  virtual ~TaskDisplay() = default;
  virtual void ShowDueTime(std::u16string_view) {}   // lb_lasttime
  virtual void ShowAction(std::u16string_view) {}    // lb_action
  virtual void ShowTimeLeft(std::u16string_view) {}  // lb_lefttime
  virtual void ShowHint(std::u16string_view) {}      // the tray icon's hint
  // What the task repeats on or waits for where its due time does not say
  // it ("工作日", "无人操作 30 分钟"); empty for a task of today or of every
  // day, and while none is armed.
  virtual void ShowRepeat(std::u16string_view) {}
  // The action could not be carried out: said where the time left is shown,
  // until the next countdown.
  virtual void ShowActionFailed(std::u16string_view) {}
  // A balloon at the tray icon; one asked for while the icon is not there
  // yet is held until it is.
  virtual void ShowNotice(const Notice&) {}
  // The task changed: a balloon still held would tell of what is past.
  virtual void ForgetNotice() {}
  // The next tick comes this many milliseconds from now (1 to 1000),
  // whether the timer runs or not.
  virtual void ScheduleTick(unsigned) {}
  virtual void StopTimer() {}
  // The warning window: shown or renewed, and closed once the moment is
  // postponed, stopped or carried out.
  virtual void ShowWarning(const Warning&) {}
  virtual void EndWarning() {}
};

class MessagePoster {
 public:
  virtual ~MessagePoster() = default;
  // Queues the message; the main window handles it when its loop gets there.
  virtual void PostToMainWindow(unsigned message) = 0;
};
