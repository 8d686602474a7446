// Waiting for a program to end: its processes waited for, or looked for.
#include <gtest/gtest.h>

#include "ProgramEnd.h"
#include "fakes/FakePlatform.h"

namespace {

constexpr Milliseconds Second = 1000;

TEST(ProgramEnd, RunsUntilItsLastProcessHasEnded) {
  // One moment of a case: the processes that end and start by then, and the answer expected after
  // both.
  struct Step {
    Milliseconds at;  // seconds
    std::vector<std::uint32_t> ending;
    std::vector<FakeProcesses::Process> starting;
    bool running;
  };
  struct Case {
    const char* what;
    AwaitedProgram program;
    std::vector<FakeProcesses::Process> running;
    std::vector<Step> steps;
  };
  // A program is given by name with number 0, or by number with an empty name; a false after a
  // process's name means it cannot be opened. Such a process ending at 3 still counts as running
  // at 9, and only the look at 10 finds it gone. In the last case the answer stays false at 15
  // although number 40 is in use again.
  const Case cases[] = {
      {"one process, by its number", {u"", 40}, {{40, u"setup.exe"}, {41, u"setup.exe"}},
       {{1, {}, {}, true}, {2, {40}, {}, false}}},
      {"every process of a name, whatever its case", {u"SETUP.exe", 0}, {{40, u"setup.exe"}, {41, u"Setup.EXE"}},
       {{1, {40}, {}, true}, {2, {41}, {}, false}}},
      {"started again as its last one ended", {u"setup.exe", 0}, {{40, u"setup.exe"}},
       {{1, {40}, {{50, u"setup.exe"}}, true}, {2, {50}, {}, false}}},
      {"started again later, found at the next look", {u"setup.exe", 0}, {{40, u"setup.exe"}, {41, u"setup.exe"}},
       {{1, {40}, {}, true}, {5, {}, {{50, u"setup.exe"}}, true}, {9, {41}, {}, true}, {12, {50}, {}, false}}},
      {"one that cannot be opened: its end is seen at the next look", {u"svc.exe", 0},
       {{40, u"svc.exe", false}},
       {{1, {}, {}, true}, {3, {40}, {}, true}, {9, {}, {}, true}, {10, {}, {}, false}}},
      {"its number taken by another process later", {u"", 40}, {{40, u"setup.exe", false}},
       {{10, {40}, {}, false}, {15, {}, {{40, u"other.exe"}}, false}, {30, {}, {}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeProcesses processes;
    processes.running = c.running;
    {
      // The inner block destroys this before processes.opened is checked, so the check covers what
      // the destructor lets go.
      ProgramEnd program(processes, c.program);
      EXPECT_TRUE(program.Running(0));
      for (const Step& step : c.steps) {
        SCOPED_TRACE(testing::Message() << "at " << step.at << " s");
        // Ends come before starts, so a program restarted within one step has 40 gone and 50
        // present when Running is asked.
        for (const std::uint32_t pid : step.ending) processes.End(pid);
        for (const auto& process : step.starting) processes.Start(process);
        EXPECT_EQ(program.Running(step.at * Second), step.running);
      }
    }
    EXPECT_TRUE(processes.opened.empty()) << "every process let go";
  }
}

TEST(ProgramEnd, WaitsWithoutLookingAgainAndAgain) {
  FakeProcesses processes;
  processes.Start({40, u"render.exe"});
  ProgramEnd program(processes, {u"render.exe", 0});
  // Sixty calls, at 0 to 59 seconds, allow looks at 0, 10, 20, 30, 40 and 50: six.
  for (Milliseconds at = 0; at < 60 * Second; at += Second) ASSERT_TRUE(program.Running(at));
  EXPECT_EQ(processes.looks, 6) << "a look every ten seconds";
}

}  // namespace
