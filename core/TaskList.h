#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Task.h"
#include "TaskBoard.h"

// The list of every task: what its columns show of a task, and a named
// task saved from the settings window.

enum class TaskListColumn : std::size_t { Name, When, Days, Action, TimeLeft, On };
constexpr std::size_t TaskListColumnCount = 6;
using TaskListCells = std::array<std::u16string, TaskListColumnCount>;

// The unnamed task goes by its word; a task that is not armed has no time
// left.
TaskListCells CellsOf(const TaskBoard::Row& row);

// The row of the task of `name` (compared as task names are), or none.
const TaskBoard::Row* FindRow(const std::vector<TaskBoard::Row>& rows, std::u16string_view name);

// What became of a named task saved from the settings window.
struct NamedSave {
  enum Outcome { Started, BadName, NameTaken, TooMany, Held } outcome = Started;
  NotStored notStored;  // once started
};

// Arms the task of `name` with `task`. `edited` is the name of the task
// the window was opened for (empty: a new one): a new name renames it, the
// old one gone; a name another task has already is refused, as is a new
// task beyond MostTasks, and any while the administrator's task holds the
// named ones aside. A refused save changes nothing.
NamedSave SaveNamedTask(TaskBoard& board, std::u16string_view edited, std::u16string_view name, const Task& task);

// What the user is told of a refused save; empty for one that started.
std::u16string_view RefusalText(NamedSave::Outcome outcome);
