/*
 * Turns a board's row into the texts of the list's columns, finds a row by name, and saves a named
 * task by checking the request before it touches the board.
 */
#include "TaskList.h"

#include <algorithm>

#include "Texts.h"

// The cells stand in the order of TaskListColumn, which serves as their index; a new column needs
// its place in both.
TaskListCells CellsOf(const TaskBoard::Row& row) {
  const Texts& texts = CurrentTexts();
  const TaskSummary& summary = row.summary;
  return {
      row.name.empty() ? std::u16string(texts.unnamedTask) : row.name,
      summary.when,
      summary.days,
      summary.action,
      summary.armed && !summary.timeLeft.empty() ? summary.timeLeft : std::u16string(texts.noTimeLeft),
      std::u16string(row.on ? texts.taskOn : texts.taskOff),
  };
}

const TaskBoard::Row* FindRow(const std::vector<TaskBoard::Row>& rows, std::u16string_view name) {
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const TaskBoard::Row& row) {
    // The unnamed row matches only an empty name. The pointer returned leads into `rows` and lasts
    // only while that vector is unchanged.
    return row.name.empty() ? name.empty() : !name.empty() && SameTaskName(row.name, name);
  });
  return found == rows.end() ? nullptr : &*found;
}

NamedSave SaveNamedTask(TaskBoard& board, std::u16string_view edited, std::u16string_view name, const Task& task) {
  if (!IsTaskName(name)) return {NamedSave::BadName, {}};
  if (board.NamedAside()) return {NamedSave::Held, {}};
  // From "Work" to "work" is no rename: the task would find itself under the new name and be
  // refused as taken, so the check below is passed over.
  const bool renamed = !edited.empty() && !SameTaskName(edited, name);
  if ((edited.empty() || renamed) && board.Find(name)) return {NamedSave::NameTaken, {}};
  // The old name goes first, so that a rename never counts as one task more.
  NotStored removed;
  if (renamed) removed = board.RemoveNamed(edited);
  std::optional<NotStored> started = board.StartNamed(name, task);
  if (!started) return {NamedSave::TooMany, {}};
  // Only one message can be told: that of the start comes before that of the removal.
  return {NamedSave::Started, started->empty() ? removed : *started};
}

std::u16string_view RefusalText(NamedSave::Outcome outcome) {
  const Texts& texts = CurrentTexts();
  switch (outcome) {
    case NamedSave::BadName:
      return texts.badTaskName;
    case NamedSave::NameTaken:
      return texts.nameTaken;
    case NamedSave::TooMany:
      return texts.tooManyTasks;
    case NamedSave::Held:
      return texts.userTasksHeld;
    case NamedSave::Started:
      break;
  }
  return {};
}
