#pragma once

#include <optional>
#include <vector>

#include "TaskView.h"

// What the scheduler shows: built as its operations change the task, and
// published once the outermost one has settled it. Publishing can let sent
// messages run (a tray icon's hint does), and one of them may begin an
// operation meanwhile: that one finds the task as it stands, and what it
// shows is published at once, within the older showing; a viewer that gets
// a newer value while it shows one goes no further with the older. The
// balloons not yet told go out after the newer value, unless the newer
// operation changed the task and so forgot them.
class TaskViewPublisher {
 public:
  explicit TaskViewPublisher(TaskViewer& viewer) : viewer_(viewer) {}
  TaskViewPublisher(const TaskViewPublisher&) = delete;
  TaskViewPublisher& operator=(const TaskViewPublisher&) = delete;

  // One operation of the scheduler; operations within it are part of it.
  class Operation {
   public:
    explicit Operation(TaskViewPublisher& publisher);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    // Publishes what changed, when this is the outermost operation.
    void Finish();

   private:
    TaskViewPublisher& publisher_;
    bool finished_ = false;
  };

  // What is shown, as the operations leave it.
  TaskView view;

  // Held until the operation is settled, and told after the view, in order.
  void ShowNotice(const Notice& notice);
  // The task changed: the balloons held are dropped, and the one the tray
  // may still hold is forgotten.
  void ForgetNotice();
  // Only the last word of an operation on the timer is told, before the view.
  void ScheduleTick(unsigned milliseconds);
  void StopTimer();

 private:
  void Publish();
  void DropHeld();

  TaskViewer& viewer_;
  TaskView published_;
  std::optional<unsigned> timer_;  // the next tick's delay, or 0: stopped
  bool forgetNotice_ = false;
  std::vector<Notice> notices_;
  int depth_ = 0;
};
