#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "Platform.h"

// Of tasks that fall due close together, only the one whose action is
// hardest to undo is carried out, at its own moment: a sleep a minute
// before a shutdown is left out, so that the shutdown can come.
//
// Close together is at most a minute apart, a minute itself included.
// Only tasks close to the one now due count: with A and B 50 s apart and
// B and C 50 s apart, A and C (100 s apart) do not weigh on each other,
// and C may be left out for B even when B is left out for A.
// Of two close tasks, the harder action wins (TaskAction::hardness); of
// equally hard ones, the earlier moment; of equal moments, the task armed
// first.
constexpr Milliseconds CloseTogetherSpan = 60'000;

struct DueTask {
  std::int32_t action;  // its code; an unknown one is a shutdown's
  Milliseconds due;     // its moment, on the same clock for every task
};

struct DueVerdict {
  bool carriedOut = true;
  // Left out: the task that wins over it, by its place in the list.
  std::optional<std::size_t> leftOutFor{};
  bool operator==(const DueVerdict&) const = default;
};

// What becomes of tasks[now] at its moment; the tasks are in the order
// they were armed.
DueVerdict AtItsMoment(std::span<const DueTask> tasks, std::size_t now);
