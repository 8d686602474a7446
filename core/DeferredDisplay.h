#pragma once

#include <deque>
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

  void ShowDueTime(std::u16string_view text) override { Hold({Kind::DueTime, std::u16string(text)}); }
  void ShowAction(std::u16string_view text) override { Hold({Kind::Action, std::u16string(text)}); }
  void ShowTimeLeft(std::u16string_view text) override { Hold({Kind::TimeLeft, std::u16string(text)}); }
  void ShowHint(std::u16string_view text) override { Hold({Kind::Hint, std::u16string(text)}); }
  void ShowRepeat(std::u16string_view text) override { Hold({Kind::Repeat, std::u16string(text)}); }
  void ShowActionFailed(std::u16string_view text) override { Hold({Kind::ActionFailed, std::u16string(text)}); }
  void ShowNotice(const Notice& notice) override { Hold({Kind::Notice, {}, notice}); }
  void ForgetNotice() override { Hold({Kind::ForgetNotice}); }
  void ScheduleTick(unsigned milliseconds) override { Hold({Kind::ScheduleTick, {}, {}, {}, milliseconds}); }
  void StopTimer() override { Hold({Kind::StopTimer}); }
  void ShowWarning(const Warning& warning) override { Hold({Kind::Warning, {}, {}, warning}); }
  void EndWarning() override { Hold({Kind::EndWarning}); }

 private:
  enum class Kind {
    DueTime, Action, TimeLeft, Hint, Repeat, ActionFailed, Notice, ForgetNotice, ScheduleTick, StopTimer, Warning,
    EndWarning,
  };
  // One call to the display, and what it shows.
  struct Shown {
    Kind kind;
    std::u16string text{};
    Notice notice{};
    Warning warning{};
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
