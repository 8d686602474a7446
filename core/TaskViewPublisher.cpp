#include "TaskViewPublisher.h"

#include <utility>

TaskViewPublisher::Operation::Operation(TaskViewPublisher& publisher) : publisher_(publisher) {
  ++publisher_.depth_;
}

TaskViewPublisher::Operation::~Operation() {
  if (finished_) return;
  if (--publisher_.depth_ == 0) {  // it failed: what it made is half a change
    publisher_.view = publisher_.published_;
    publisher_.DropHeld();
  }
}

void TaskViewPublisher::Operation::Finish() {
  finished_ = true;
  if (--publisher_.depth_ == 0) publisher_.Publish();
}

void TaskViewPublisher::Publish() {
  struct Done {
    TaskViewPublisher& publisher;
    ~Done() { publisher.DropHeld(); }  // left only by a viewer that threw
  } done{*this};
  if (const std::optional<unsigned> timer = std::exchange(timer_, std::nullopt)) {
    if (*timer > 0) {
      viewer_.ScheduleTick(*timer);
    } else {
      viewer_.StopTimer();
    }
  }
  if (view != published_) {
    published_ = view;
    const TaskView shown = view;  // an operation begun while it shows changes `view`
    viewer_.ShowTask(shown);
  }
  if (std::exchange(forgetNotice_, false)) viewer_.ForgetNotice();
  while (!notices_.empty()) {
    const Notice notice = std::move(notices_.front());
    notices_.erase(notices_.begin());
    viewer_.ShowNotice(notice);
  }
}

void TaskViewPublisher::DropHeld() {
  timer_.reset();
  forgetNotice_ = false;
  notices_.clear();
}

void TaskViewPublisher::ShowNotice(const Notice& notice) {
  notices_.push_back(notice);
}

// A balloon asked for earlier in this operation, or in the one being shown
// when this one began within its showing, tells of what is past as well.
void TaskViewPublisher::ForgetNotice() {
  forgetNotice_ = true;
  notices_.clear();
}

void TaskViewPublisher::ScheduleTick(unsigned milliseconds) {
  timer_ = milliseconds;
}

void TaskViewPublisher::StopTimer() {
  timer_ = 0;
}
