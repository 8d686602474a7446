#pragma once

#include <deque>
#include <memory>
#include <string>

#include "TaskDisplay.h"

// Holds what the scheduler shows until the operation that shows it has
// settled the task. Showing can let sent messages run (a tray icon's hint
// does), and one of them may change the task meanwhile: what was held for
// the task as it was is then dropped, and the newer operation's shows
// instead.
class DeferredDisplay : public TaskDisplay {
 public:
  explicit DeferredDisplay(TaskDisplay& display) : display_(display) {}

  // One operation of the scheduler; operations within it are part of it.
  class Operation {
   public:
    explicit Operation(DeferredDisplay& display);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    // Shows what is held, when this is the outermost operation.
    void Finish();

   private:
    DeferredDisplay& display_;
    bool finished_ = false;
  };

  void ShowDueTime(std::u16string_view text) override;
  void ShowAction(std::u16string_view text) override;
  void ShowTimeLeft(std::u16string_view text) override;
  void ShowHint(std::u16string_view text) override;
  void ShowRepeat(std::u16string_view text) override;
  void ShowActionFailed(std::u16string_view text) override;
  void ShowNotice(const Notice& notice) override;
  void ForgetNotice() override;
  void ScheduleTick(unsigned milliseconds) override;
  void StopTimer() override;
  void ShowWarning(const Warning& warning) override;
  void EndWarning() override;

 private:
  enum class Kind {
    DueTime, Action, TimeLeft, Hint, Repeat, ActionFailed, Notice, ForgetNotice, ScheduleTick, StopTimer, Warning,
    EndWarning,
  };
  // One call to the display, and what it shows.
  struct Shown {
    Kind kind;
    std::u16string text{};
    std::unique_ptr<Notice> notice{};
    std::unique_ptr<Warning> warning{};
    unsigned milliseconds = 0;
  };
  void Hold(Shown shown);
  void ShowHeld();
  static void Show(TaskDisplay& display, const Shown& shown);

  TaskDisplay& display_;
  std::deque<Shown> held_;
  int depth_ = 0;
  bool showing_ = false;
};
