/*
 * Queues the calls made to a display while an operation is running and passes them on in order
 * once the outermost one finishes. Operations share a depth count, and showing_ marks that the
 * queue is being emptied. An operation begun during that clears the queue and adds its own calls,
 * which the loop already running then shows.
 */
#include "DeferredDisplay.h"

DeferredDisplay::Operation::Operation(DeferredDisplay& display) : display_(display) {
  // Begun from within a show: what the operation that was showing still
  // holds is out of date.
  if (display_.showing_ && display_.depth_ == 0) display_.held_.clear();
  ++display_.depth_;
}

// Without Finish, as after an early return or an exception, the count still goes down.
DeferredDisplay::Operation::~Operation() {
  if (!finished_) {
    --display_.depth_;
    if (display_.depth_ == 0) display_.held_.clear();  // it failed: what it held is half a change
  }
}

void DeferredDisplay::Operation::Finish() {
  // Set first, so that the destructor does not lower the count again, even if showing throws.
  finished_ = true;
  // While a show is running, its loop in ShowHeld picks up what was added here.
  if (--display_.depth_ == 0 && !display_.showing_) display_.ShowHeld();
}

void DeferredDisplay::ShowHeld() {
  showing_ = true;
  // Resets the state even when the display throws; otherwise showing_ would stay set and later
  // calls would be queued and not shown.
  struct Done {
    DeferredDisplay& display;
    ~Done() {
      display.showing_ = false;
      display.held_.clear();
    }
  } done{*this};
  while (!held_.empty()) {
    // Taken out of the queue before it is shown, because showing may clear or extend the queue.
    const Shown shown = std::move(held_.front());
    held_.pop_front();
    Show(display_, shown);
  }
}

// During a show, a call outside any operation is queued too, and so keeps its turn.
void DeferredDisplay::Hold(Shown shown) {
  if (depth_ == 0 && !showing_) {
    Show(display_, shown);  // not within an operation
  } else {
    held_.push_back(std::move(shown));
  }
}

void DeferredDisplay::Show(TaskDisplay& display, const Shown& shown) {
  switch (shown.kind) {
    case Kind::DueTime: return display.ShowDueTime(shown.text);
    case Kind::Action: return display.ShowAction(shown.text);
    case Kind::TimeLeft: return display.ShowTimeLeft(shown.text);
    case Kind::Hint: return display.ShowHint(shown.text);
    case Kind::Repeat: return display.ShowRepeat(shown.text);
    case Kind::ActionFailed: return display.ShowActionFailed(shown.text);
    case Kind::Notice: return display.ShowNotice(*shown.notice);
    case Kind::ForgetNotice: return display.ForgetNotice();
    case Kind::ScheduleTick: return display.ScheduleTick(shown.milliseconds);
    case Kind::StopTimer: return display.StopTimer();
    case Kind::Warning: return display.ShowWarning(*shown.warning);
    case Kind::EndWarning: return display.EndWarning();
  }
}

void DeferredDisplay::ShowDueTime(std::u16string_view text) {
  Hold({Kind::DueTime, std::u16string(text)});
}
void DeferredDisplay::ShowAction(std::u16string_view text) {
  Hold({Kind::Action, std::u16string(text)});
}
void DeferredDisplay::ShowTimeLeft(std::u16string_view text) {
  Hold({Kind::TimeLeft, std::u16string(text)});
}
void DeferredDisplay::ShowHint(std::u16string_view text) {
  Hold({Kind::Hint, std::u16string(text)});
}
void DeferredDisplay::ShowRepeat(std::u16string_view text) {
  Hold({Kind::Repeat, std::u16string(text)});
}
void DeferredDisplay::ShowActionFailed(std::u16string_view text) {
  Hold({Kind::ActionFailed, std::u16string(text)});
}
void DeferredDisplay::ShowNotice(const Notice& notice) {
  // Copied, as the caller's notice may be gone by the time it is shown.
  Hold({Kind::Notice, {}, std::make_unique<Notice>(notice)});
}
void DeferredDisplay::ForgetNotice() {
  Hold({Kind::ForgetNotice});
}
void DeferredDisplay::ScheduleTick(unsigned milliseconds) {
  Hold({Kind::ScheduleTick, {}, {}, {}, milliseconds});
}
void DeferredDisplay::StopTimer() {
  Hold({Kind::StopTimer});
}
void DeferredDisplay::ShowWarning(const Warning& warning) {
  Hold({Kind::Warning, {}, {}, std::make_unique<Warning>(warning)});
}
void DeferredDisplay::EndWarning() {
  Hold({Kind::EndWarning});
}
