#pragma once

#include <memory>

#include "ComputerActivity.h"
#include "LocalTime.h"
#include "ProgramEnd.h"
#include "TriggerKind.h"
#include "WindowClose.h"

// What brings an armed task's moment: a clock time, some real time, a quiet
// spell, a program's end, a window's close. Each is a type of its own behind this one face;
// the scheduler asks it instead of telling them apart. Real time means that
// much real time, whatever the wall clock does meanwhile; a clock time means
// the first moment the wall clock shows it, never earlier.
class TaskTrigger {
 public:
  virtual ~TaskTrigger() = default;

  // Looked at with every tick: `gap` when the ticks came so far apart that
  // the computer slept or the program was held up, `counts` when today is
  // one of the task's days. False while the moment is not known yet.
  virtual bool Look(const ClockReading& now, bool gap, bool counts) = 0;
  // Real time left until the task's time `wallTime`; negative once past.
  virtual Milliseconds Remaining(const Clock& clock, const ClockReading& now, TDateTime wallTime) const = 0;
  // What the wall clock will show at the moment.
  virtual TDateTime WallTime(const Clock& clock, const ClockReading& now, TDateTime wallTime) const = 0;
  // A moment of the clock, which can be postponed or skipped, and which is
  // stored again when the wall clock moves.
  virtual bool HasMoment() const = 0;
  // After the action of a repeating task: whether the trigger brings it
  // again by itself; otherwise the task goes on to its next day's time.
  virtual bool ComesAgain(const ClockReading& now) = 0;
  // The computer woke up.
  virtual void Resumed(const ClockReading&) {}
};

// When the wall clock shows the task's time, from `now` on.
std::unique_ptr<TaskTrigger> WallClockTrigger(const ClockReading& now);
// When `span` of real time has passed from `now`.
std::unique_ptr<TaskTrigger> RealTimeTrigger(const ClockReading& now, Milliseconds span);
// When nobody has used the keyboard or the mouse for `span`, or the
// `computer` has not been at work for `span`, counted from `now` at the
// earliest.
std::unique_ptr<TaskTrigger> NobodyThereTrigger(const ClockReading& now, Milliseconds span);
std::unique_ptr<TaskTrigger> QuietComputerTrigger(const ClockReading& now, Milliseconds span,
                                                  ComputerActivity& computer);
// `after` once the last process of `program` has ended.
std::unique_ptr<TaskTrigger> ProgramEndTrigger(Processes& processes, const AwaitedProgram& program,
                                               Milliseconds after);
// `after` once the first window whose title holds `title` has closed.
std::unique_ptr<TaskTrigger> WindowCloseTrigger(Windows& windows, std::u16string_view title, Milliseconds after);

// What a trigger is made of: the moment it starts from, a quiet spell's
// length, the program whose end it waits for or the text of the title of
// the window whose close it waits for (`afterProgram` after either), and
// what it watches: the processes, the computer's work, the windows.
struct TriggerMaking {
  const ClockReading& now;
  Milliseconds spell;
  const AwaitedProgram& program;
  Milliseconds afterProgram;
  Processes& processes;
  ComputerActivity& activity;
  std::u16string_view window = {};
  Windows& windows = NoWindows();
};

// The trigger of a `kind`, as its row of TriggerKinds makes it. Some minutes
// from now are a clock time once stored.
std::unique_ptr<TaskTrigger> TriggerOf(TriggerKind kind, const TriggerMaking& making);
