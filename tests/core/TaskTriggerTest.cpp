// What brings a task's moment: each kind answers the scheduler's
// questions in its own way.
#include <gtest/gtest.h>

#include "TaskTrigger.h"
#include "fakes/FakePlatform.h"

namespace {

constexpr Milliseconds Second = 1000, Minute = 60 * Second;

// Each case gets a fresh clock, process list and activity, so input in one cannot shorten or
// restart the wait of the next.
TEST(TaskTrigger, EachKindWaitsForItsOwnMoment) {
  struct Case {
    const char* what;
    TriggerKind kind;
    Milliseconds spell;
    Milliseconds leftAtFirst;  // the task's time 10 minutes ahead
    bool hasMoment;
    Milliseconds leftAfterInput;  // two minutes later, someone at the keyboard
  };
  // After two minutes and then an input, the clock time has 10 - 2 = 8 minutes left and the quiet
  // computer 5 - 2 = 3. The wait for nobody starts over at 5, and the program's minute has not
  // begun, so it stays whole.
  const Case cases[] = {
      {"a clock time", TriggerKind::ClockTime, 0, 10 * Minute, true, 8 * Minute},
      {"nobody at the computer", TriggerKind::NobodyThere, 5 * Minute, 5 * Minute, false, 5 * Minute},
      {"a quiet computer: input does not count", TriggerKind::QuietComputer, 5 * Minute, 5 * Minute, false,
       3 * Minute},
      {"a program's end, while it runs", TriggerKind::ProgramEnd, 0, Minute, false, Minute},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    FakeProcesses processes;
    processes.Start({40, u"setup.exe"});
    SteadyActivity counters{clock};
    ComputerActivity activity{counters};
    // TDateTime counts in days, so ten minutes are 10 / 1440 of one.
    const TDateTime due = clock.Now() + 10.0 / (24 * 60);
    const AwaitedProgram program{u"setup.exe", 0};
    const std::unique_ptr<TaskTrigger> trigger =
        TriggerOf(c.kind, {ReadClock(clock), c.spell, program, Minute, processes, activity});
    const bool awaitsProgram = c.kind == TriggerKind::ProgramEnd;
    // Look answers false while what is waited for has still to happen. Of these kinds that is the
    // program's end alone, since setup.exe runs throughout.
    EXPECT_EQ(trigger->Look(ReadClock(clock), false, true), !awaitsProgram);
    EXPECT_EQ(trigger->Remaining(clock, ReadClock(clock), due), c.leftAtFirst);
    EXPECT_EQ(trigger->HasMoment(), c.hasMoment);

    clock.Pass(2 * Minute);
    // The input comes after the two minutes have passed, so at the second Look it has just
    // happened and the idle time is zero.
    clock.Input();
    trigger->Look(ReadClock(clock), false, true);
    EXPECT_EQ(trigger->Remaining(clock, ReadClock(clock), due), c.leftAfterInput);
  }
}

TEST(TaskTrigger, AProgramsEndGivesTheMomentItsMinuteLater) {
  FakeClock clock;
  FakeProcesses processes;
  processes.Start({40, u"setup.exe"});
  SteadyActivity counters{clock};
  ComputerActivity activity{counters};
  // The program is given here by its number, 40, where the table above gives it by name.
  const AwaitedProgram program{u"", 40};
  const std::unique_ptr<TaskTrigger> trigger =
      TriggerOf(TriggerKind::ProgramEnd, {ReadClock(clock), 0, program, Minute, processes, activity});
  clock.Pass(Minute);
  EXPECT_FALSE(trigger->Look(ReadClock(clock), false, true));
  processes.End(40);
  clock.Pass(Second);
  // The end is noticed at this Look, and the minute counts from here. After 20 seconds more, 60 -
  // 20 = 40 are left.
  EXPECT_TRUE(trigger->Look(ReadClock(clock), false, true));
  EXPECT_TRUE(trigger->HasMoment()) << "a moment of the clock now: it can be postponed";
  clock.Pass(20 * Second);
  // The due time passed is 0.0 and has no effect on the result: the trigger counts to the moment
  // it set itself.
  EXPECT_EQ(trigger->Remaining(clock, ReadClock(clock), 0.0), 40 * Second);
  EXPECT_FALSE(trigger->ComesAgain(ReadClock(clock)));
}

}  // namespace
