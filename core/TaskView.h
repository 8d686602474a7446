#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TaskTexts.h"

// What the warning window shows before an action that warns, renewed each
// second.
struct Warning {
  std::int32_t action = 0;
  std::u16string title;     // "Sundrevel：即将关机"
  std::u16string text;      // what will happen and when: "计算机将于 22:00:00 关机。"
  std::u16string note{};    // what the user can do where no button offers it, or who set the task
  std::u16string timeLeft;  // "0:04:59"
  bool canPostpone = false;  // offers "推迟 10 分钟" and "推迟 1 小时"
  bool canStop = false;      // offers "停止任务"
  // Each coming of the window has a number of its own: ended and come again
  // within one change, it comes anew (with the warning sound).
  unsigned coming = 0;
  bool operator==(const Warning&) const = default;
};

// What is shown of the task, as one value: the main window's labels, the
// tray icon's hint and menu, and the warning window. Each window shows its
// part and leaves the rest. Made, it is what shows before any task.
struct TaskView {
  std::u16string dueTime{IdleDueTimeText};    // lb_lasttime
  std::u16string action{IdleActionText()};    // lb_action
  std::u16string timeLeft{IdleTimeLeftText};  // lb_lefttime
  std::u16string hint{InitialHint};           // the tray icon's hint
  // What the task repeats on or waits for where its due time does not say
  // it ("工作日", "无人操作 30 分钟"); empty for a task of today or of every
  // day, and while none is armed.
  std::u16string repeat{};
  // The action could not be carried out: said where the time left is shown,
  // until the due time is next shown; empty otherwise.
  std::u16string actionFailed{};
  // The warning window, while it is up.
  std::optional<Warning> warning{};

  // What the tray menu offers: postponing while the task has a moment to
  // move, skipping once while it also repeats; a locked policy's task shows
  // them, and stopping, greyed.
  bool armed = false;
  bool locked = false;
  bool movableMoment = false;
  bool skippableMoment = false;
  bool CanPostpone() const { return movableMoment && !locked; }
  bool CanSkipOnce() const { return skippableMoment && !locked; }

  bool operator==(const TaskView&) const = default;
};

// The windows, as the task's side sees them: each change of what is shown
// comes as one value, once the operation that made it has settled the task;
// what is not a state but a moment comes as calls of its own, after it.
class TaskViewer {
 public:
  virtual ~TaskViewer() = default;
  virtual void ShowTask(const TaskView& view) = 0;
  // A balloon at the tray icon; one asked for while the icon is not there
  // yet is held until it is.
  virtual void ShowNotice(const Notice&) {}
  // The task changed: a balloon still held would tell of what is past.
  virtual void ForgetNotice() {}
  // The next tick comes this many milliseconds from now (1 to 1000),
  // whether the timer runs or not.
  virtual void ScheduleTick(unsigned) {}
  virtual void StopTimer() {}
};

class MessagePoster {
 public:
  virtual ~MessagePoster() = default;
  // Queues the message; the main window handles it when its loop gets there.
  virtual void PostToMainWindow(unsigned message) = 0;
};
