/*
 * Decides whether the task at index now prevails among those due close to it: the greater hardness
 * wins, then the earlier due time, then the lower index. An empty verdict means it does; otherwise
 * the verdict carries the winner's index.
 */
#include "CloseTogether.h"

#include "TaskActions.h"

namespace {

// Whether tasks[a] wins over tasks[b] when the two are close together.
bool WinsOver(std::span<const DueTask> tasks, std::size_t a, std::size_t b) {
  const int hardnessA = ActionOf(tasks[a].action).hardness, hardnessB = ActionOf(tasks[b].action).hardness;
  if (hardnessA != hardnessB) return hardnessA > hardnessB;
  if (tasks[a].due != tasks[b].due) return tasks[a].due < tasks[b].due;
  return a < b;
}

bool Close(const DueTask& a, const DueTask& b) {
  const Milliseconds apart = a.due > b.due ? a.due - b.due : b.due - a.due;
  return apart <= CloseTogetherSpan;
}

}  // namespace

DueVerdict AtItsMoment(std::span<const DueTask> tasks, std::size_t now) {
  std::size_t winner = now;
  for (std::size_t other = 0; other < tasks.size(); ++other) {
    // Closeness is measured from tasks[now], not from the current winner, so it does not chain.
    if (Close(tasks[other], tasks[now]) && WinsOver(tasks, other, winner)) winner = other;
  }
  if (winner == now) return {};
  return {false, winner};
}
