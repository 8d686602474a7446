#include "DeferredDisplay.h"

DeferredDisplay::Operation::Operation(DeferredDisplay& display) : display_(display) {
  // Begun from within a show: what the operation that was showing still
  // holds is out of date.
  if (display_.showing_ && display_.depth_ == 0) display_.held_.clear();
  ++display_.depth_;
}

DeferredDisplay::Operation::~Operation() {
  if (!finished_) {
    --display_.depth_;
    if (display_.depth_ == 0) display_.held_.clear();  // it failed: what it held is half a change
  }
}

void DeferredDisplay::Operation::Finish() {
  finished_ = true;
  if (--display_.depth_ == 0 && !display_.showing_) display_.ShowHeld();
}

void DeferredDisplay::ShowHeld() {
  showing_ = true;
  struct Done {
    DeferredDisplay& display;
    ~Done() {
      display.showing_ = false;
      display.held_.clear();
    }
  } done{*this};
  while (!held_.empty()) {
    const auto show = std::move(held_.front());
    held_.pop_front();
    show(display_);
  }
}

void DeferredDisplay::Hold(std::function<void(TaskDisplay&)> show) {
  if (depth_ == 0 && !showing_) {
    show(display_);  // not within an operation
  } else {
    held_.push_back(std::move(show));
  }
}

void DeferredDisplay::ShowDueTime(std::u16string_view text) {
  Hold([text = std::u16string(text)](TaskDisplay& d) { d.ShowDueTime(text); });
}
void DeferredDisplay::ShowAction(std::u16string_view text) {
  Hold([text = std::u16string(text)](TaskDisplay& d) { d.ShowAction(text); });
}
void DeferredDisplay::ShowTimeLeft(std::u16string_view text) {
  Hold([text = std::u16string(text)](TaskDisplay& d) { d.ShowTimeLeft(text); });
}
void DeferredDisplay::ShowHint(std::u16string_view text) {
  Hold([text = std::u16string(text)](TaskDisplay& d) { d.ShowHint(text); });
}
void DeferredDisplay::ShowRepeat(std::u16string_view text) {
  Hold([text = std::u16string(text)](TaskDisplay& d) { d.ShowRepeat(text); });
}
void DeferredDisplay::ShowNotice(const Notice& notice) {
  Hold([notice](TaskDisplay& d) { d.ShowNotice(notice); });
}
void DeferredDisplay::ForgetNotice() {
  Hold([](TaskDisplay& d) { d.ForgetNotice(); });
}
void DeferredDisplay::ScheduleTick(unsigned milliseconds) {
  Hold([milliseconds](TaskDisplay& d) { d.ScheduleTick(milliseconds); });
}
void DeferredDisplay::StopTimer() {
  Hold([](TaskDisplay& d) { d.StopTimer(); });
}
void DeferredDisplay::ShowActionFailed(std::u16string_view text) {
  Hold([text = std::u16string(text)](TaskDisplay& d) { d.ShowActionFailed(text); });
}
void DeferredDisplay::ShowWarning(const Warning& warning) {
  Hold([warning](TaskDisplay& d) { d.ShowWarning(warning); });
}
void DeferredDisplay::EndWarning() {
  Hold([](TaskDisplay& d) { d.EndWarning(); });
}
