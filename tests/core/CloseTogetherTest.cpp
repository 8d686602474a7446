// Of tasks due close together, which one is carried out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloseTogether.h"
#include "TaskActions.h"

void PrintTo(const DueVerdict& verdict, std::ostream* out) {
  if (verdict.carriedOut) *out << "carried out";
  else *out << "left out for task " << (verdict.leftOutFor ? static_cast<int>(*verdict.leftOutFor) : -1);
}

namespace {

// The actions from the hardest to undo to the easiest; the two of a group
// are equally hard.
const std::vector<std::vector<TAction>> Hardest = {
    {actShutdown, actReboot}, {actLogOff}, {actHibernate}, {actSleep}, {actLock}, {actMonitorOff}};

std::size_t Group(std::int32_t action) {
  for (std::size_t group = 0; group < Hardest.size(); ++group) {
    for (const TAction member : Hardest[group]) {
      if (member == action) return group;
    }
  }
  ADD_FAILURE() << "action " << action << " is in no group";
  return Hardest.size();
}

TEST(CloseTogether, EveryActionIsRanked) {
  std::size_t ranked = 0;
  for (const auto& group : Hardest) ranked += group.size();
  EXPECT_EQ(ranked, ActionCount);
  for (const TaskAction& action : TaskActions) Group(action.code);
}

// Two tasks, the earlier one armed first or second, at every distance that
// tells the rule: the same moment, well within a minute, a minute to the
// millisecond, and just over it.
TEST(CloseTogether, OfTwoTasksWithinAMinuteTheHarderOneIsCarriedOut) {
  const Milliseconds distances[] = {0, 30'000, 60'000, 60'001, 61'000};
  for (const TaskAction& earlier : TaskActions) {
    for (const TaskAction& later : TaskActions) {
      for (const Milliseconds apart : distances) {
        for (const bool earlierArmedFirst : {true, false}) {
          SCOPED_TRACE(std::string(earlier.option.begin(), earlier.option.end()) + " then " +
                       std::string(later.option.begin(), later.option.end()) + ", " + std::to_string(apart) +
                       " ms apart, the earlier armed " + (earlierArmedFirst ? "first" : "second"));
          const DueTask first{earlier.code, 1'000'000}, second{later.code, 1'000'000 + apart};
          const std::vector<DueTask> tasks =
              earlierArmedFirst ? std::vector{first, second} : std::vector{second, first};
          const std::size_t earlierAt = earlierArmedFirst ? 0 : 1, laterAt = 1 - earlierAt;
          std::optional<std::size_t> winner;
          if (apart <= 60'000) {
            const std::size_t earlierGroup = Group(earlier.code), laterGroup = Group(later.code);
            if (earlierGroup != laterGroup) winner = earlierGroup < laterGroup ? earlierAt : laterAt;
            else if (apart > 0) winner = earlierAt;
            else winner = 0;  // the same moment: the one armed first
          }
          for (const std::size_t now : {earlierAt, laterAt}) {
            const DueVerdict expected = !winner || *winner == now ? DueVerdict{} : DueVerdict{false, winner};
            EXPECT_EQ(AtItsMoment(tasks, now), expected) << "task " << now;
          }
        }
      }
    }
  }
}

// Only the tasks within a minute of the one now due weigh on it: a chain
// of close tasks is not one group.
TEST(CloseTogether, OnlyTasksWithinAMinuteOfTheOneDueCount) {
  struct Case {
    const char* what;
    std::vector<DueTask> tasks;
    std::vector<DueVerdict> verdicts;  // each task's at its moment
  };
  const Case cases[] = {
      {"a sleep, a lock 50 s later and a shutdown 50 s after that: the sleep is 100 s from the shutdown",
       {{actSleep, 0}, {actLock, 50'000}, {actShutdown, 100'000}},
       {{}, {false, 2}, {}}},
      {"a lock between a sleep and a shutdown each 50 s from it: the lock is left out for the shutdown",
       {{actSleep, 0}, {actShutdown, 100'000}, {actLock, 50'000}},
       {{}, {}, {false, 1}}},
      {"a shutdown, a sleep 50 s later and the display off 50 s after that: the display is left out for "
       "the sleep, which is itself left out",
       {{actShutdown, 0}, {actSleep, 50'000}, {actMonitorOff, 100'000}},
       {{}, {false, 0}, {false, 1}}},
      {"three within a minute: the hardest wins over both",
       {{actLock, 0}, {actMonitorOff, 20'000}, {actHibernate, 40'000}},
       {{false, 2}, {false, 2}, {}}},
      {"a restart before a shutdown, equally hard: the earlier moment wins",
       {{actShutdown, 10'000}, {actReboot, 0}, {actSleep, 5'000}},
       {{false, 1}, {}, {false, 1}}},
      {"an unknown action is a shutdown", {{99, 30'000}, {actLogOff, 0}}, {{}, {false, 0}}},
      {"a task alone", {{actMonitorOff, 0}}, {{}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::size_t now = 0; now < c.tasks.size(); ++now) {
      EXPECT_EQ(AtItsMoment(c.tasks, now), c.verdicts[now]) << "task " << now;
    }
  }
}

}  // namespace
