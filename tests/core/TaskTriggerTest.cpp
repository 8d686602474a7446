// What brings a task's moment, as made from the record: each kind answers
// the scheduler's questions in its own way.
#include <gtest/gtest.h>

#include "Sundrevel_data.h"
#include "TaskTrigger.h"
#include "fakes/FakePlatform.h"

namespace {

constexpr Milliseconds Second = 1000, Minute = 60 * Second;

TEST(TaskTrigger, EachKindOfRecordWaitsForItsOwnMoment) {
  struct Case {
    const char* what;
    int idleMinutes;
    bool quietComputer;
    bool awaitsProgram;
    Milliseconds leftAtFirst;  // the task's time 10 minutes ahead
    bool hasMoment;
    Milliseconds leftAfterInput;  // two minutes later, someone at the keyboard
  };
  const Case cases[] = {
      {"a clock time", 0, false, false, 10 * Minute, true, 8 * Minute},
      {"nobody at the computer", 5, false, false, 5 * Minute, false, 5 * Minute},
      {"a quiet computer: input does not count", 5, true, false, 5 * Minute, false, 3 * Minute},
      {"a program's end, while it runs", 0, false, true, Minute, false, Minute},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    FakeProcesses processes;
    processes.Start({40, u"setup.exe"});
    TShutData task;
    task.Enabed = true;
    task.LastTime = clock.Now() + 10.0 / (24 * 60);
    task.IdleMinutes = c.idleMinutes;
    task.QuietComputer = c.quietComputer;
    if (c.awaitsProgram) task.Awaited = AwaitedProgram{u"setup.exe", 0};

    const std::unique_ptr<TaskTrigger> trigger = TriggerOf(task, ReadClock(clock), processes, Minute);
    EXPECT_EQ(trigger->Look(ReadClock(clock), false, true), !c.awaitsProgram);
    EXPECT_EQ(trigger->Remaining(clock, ReadClock(clock), task.LastTime), c.leftAtFirst);
    EXPECT_EQ(trigger->HasMoment(), c.hasMoment);

    clock.Pass(2 * Minute);
    clock.Input();
    trigger->Look(ReadClock(clock), false, true);
    EXPECT_EQ(trigger->Remaining(clock, ReadClock(clock), task.LastTime), c.leftAfterInput);
  }
}

TEST(TaskTrigger, AProgramsEndGivesTheMomentItsMinuteLater) {
  FakeClock clock;
  FakeProcesses processes;
  processes.Start({40, u"setup.exe"});
  TShutData task;
  task.Awaited = AwaitedProgram{u"", 40};
  const std::unique_ptr<TaskTrigger> trigger = TriggerOf(task, ReadClock(clock), processes, Minute);
  clock.Pass(Minute);
  EXPECT_FALSE(trigger->Look(ReadClock(clock), false, true));
  processes.End(40);
  clock.Pass(Second);
  EXPECT_TRUE(trigger->Look(ReadClock(clock), false, true));
  EXPECT_TRUE(trigger->HasMoment()) << "a moment of the clock now: it can be postponed";
  clock.Pass(20 * Second);
  EXPECT_EQ(trigger->Remaining(clock, ReadClock(clock), 0.0), 40 * Second);
  EXPECT_FALSE(trigger->ComesAgain(ReadClock(clock)));
}

}  // namespace
