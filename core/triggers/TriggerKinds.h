#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "Task.h"
#include "TaskTexts.h"
#include "TaskTrigger.h"
#include "Texts.h"
#include "TriggerKind.h"

// What a kind of trigger takes from the task.
enum class TriggerTakes {
  ClockTime,  // a clock time of the day
  Minutes,    // some minutes, from FewestMinutes to MostMinutes
  Program,    // a program that runs now
  Window,     // the text of the title of a window open now
};

// One row for each kind of trigger, by its TriggerKind; as TaskActions is
// for the actions. The settings window has a moment row for each, in this
// order, and the command line an option.
struct TriggerKindRow {
  TriggerKind kind;
  std::u16string_view option;  // on the command line, after / or -
  TriggerTakes takes;
  // A quiet spell: put off by whatever breaks it, so it has no moment to
  // postpone, and its warning window comes in its last minute only.
  bool spell;
  // It may come back on the task's days, and after a restart; a program's
  // end and a window's close happen once, in this run.
  bool repeats;
  // The settings window's caption of its row.
  std::u16string_view Texts::*choice;
  // The balloon's and the warning window's word of how to put it off,
  // where no button does; none for a moment, which can be postponed.
  std::u16string_view Texts::*howToAnswer;
  std::u16string_view Texts::*putOffNote;
  std::unique_ptr<TaskTrigger> (*make)(const TriggerMaking&);
  // What the task waits for, in words, where no clock time says it: "无人操作
  // 30 分钟", "等待 setup.exe 结束"; none for a moment of the clock.
  std::u16string (*waitsFor)(const Task&);
};

namespace trigger_making {
inline std::unique_ptr<TaskTrigger> ClockTime(const TriggerMaking& making) {
  return WallClockTrigger(making.now);
}
inline std::unique_ptr<TaskTrigger> NobodyThere(const TriggerMaking& making) {
  return NobodyThereTrigger(making.now, making.spell);
}
inline std::unique_ptr<TaskTrigger> QuietComputer(const TriggerMaking& making) {
  return QuietComputerTrigger(making.now, making.spell, making.activity);
}
inline std::unique_ptr<TaskTrigger> ProgramEnd(const TriggerMaking& making) {
  return ProgramEndTrigger(making.processes, making.program, making.afterProgram);
}
inline std::unique_ptr<TaskTrigger> WindowClose(const TriggerMaking& making) {
  return WindowCloseTrigger(making.windows, making.window, making.afterProgram);
}
}  // namespace trigger_making

namespace trigger_words {
inline std::u16string NobodyThere(const Task& task) {
  return IdleText(task.minutes, false);
}
inline std::u16string QuietComputer(const Task& task) {
  return IdleText(task.minutes, true);
}
inline std::u16string ProgramEnd(const Task& task) {
  return AwaitedText(task.program);
}
inline std::u16string WindowClose(const Task& task) {
  return AwaitedWindowText(task.window);
}
}  // namespace trigger_words

inline constexpr TriggerKindRow TriggerKinds[] = {
    {TriggerKind::ClockTime, u"at", TriggerTakes::ClockTime, false, true, &Texts::clockTimeChoice,
     &Texts::postponeOrStop, nullptr, &trigger_making::ClockTime, nullptr},
    // Some minutes from now are a clock time once stored.
    {TriggerKind::Minutes, u"in", TriggerTakes::Minutes, false, true, &Texts::minutesChoice, &Texts::postponeOrStop,
     nullptr, &trigger_making::ClockTime, nullptr},
    {TriggerKind::NobodyThere, u"idle", TriggerTakes::Minutes, true, true, &Texts::idleChoice, &Texts::stayOrStop,
     &Texts::stayToPutOff, &trigger_making::NobodyThere, &trigger_words::NobodyThere},
    {TriggerKind::QuietComputer, u"quiet", TriggerTakes::Minutes, true, true, &Texts::quietChoice,
     &Texts::busyOrStop, &Texts::busyToPutOff, &trigger_making::QuietComputer, &trigger_words::QuietComputer},
    {TriggerKind::ProgramEnd, u"afterexit", TriggerTakes::Program, false, false, &Texts::programEndChoice,
     &Texts::postponeOrStop, nullptr, &trigger_making::ProgramEnd, &trigger_words::ProgramEnd},
    {TriggerKind::WindowClose, u"afterwindow", TriggerTakes::Window, false, false, &Texts::windowCloseChoice,
     &Texts::postponeOrStop, nullptr, &trigger_making::WindowClose, &trigger_words::WindowClose},
};
constexpr std::size_t TriggerKindCount = std::size(TriggerKinds);

constexpr const TriggerKindRow& TriggerKindOf(TriggerKind kind) {
  return TriggerKinds[static_cast<std::size_t>(kind)];
}

// Each row stands at its kind's place.
constexpr bool RowsInKindOrder() {
  for (std::size_t i = 0; i < TriggerKindCount; ++i) {
    if (static_cast<std::size_t>(TriggerKinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(RowsInKindOrder());
