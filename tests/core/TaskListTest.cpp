// The list of every task: its cells, and named tasks saved from the
// settings window, on a board with the scheduler's fakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TaskList.h"
#include "Texts.h"
#include "Utf.h"
#include "fakes/FakeTaskServices.h"
#include "fakes/MemoryShelf.h"

namespace {

// Each moment here falls on Tuesday 2026-12-15, a workday, so a Workdays task at 22:00 is due that
// same evening.
TDateTime At(int hour, int minute) {
  return EncodeDateTime(2026, 12, 15, hour, minute, 0, 0);
}

// With days left at 0 the task is for today only, which the list shows as 今天.
Task ClockTask(int hour, int minute, std::int32_t action, WeekDays days = 0) {
  return {.trigger = TriggerKind::ClockTime, .clockTime = At(hour, minute), .action = action, .days = days};
}

// The fakes come in as a base class, and bases are built before members, so Services() can be
// called when board is constructed.
class TaskListTest : public ::testing::Test, protected FakeTaskServices {
 protected:
  // This runs after board is built and before a test starts a task. Times left count from here:
  // 22:00 is one hour away.
  TaskListTest() { clock.PassTo(At(21, 0)); }

  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (const TaskBoard::Row& row : board.Rows()) names.push_back(row.name);
    return names;
  }

  // Sixteen named tasks: the most there may be.
  void FillTheBoard() {
    // The names run from Task 0 to Task 15. A failed ASSERT_TRUE leaves only this helper, so the
    // calling test would go on with a board that is not full.
    for (int i = 0; i < static_cast<int>(MostTasks); ++i) {
      ASSERT_TRUE(board.StartNamed(FromUtf8("Task " + std::to_string(i)), ClockTask(22, 0, actSleep)));
    }
  }

  // Stays above board: members are built in the order they are declared, and board takes the shelf
  // in its constructor.
  MemoryShelf shelf;
  TaskBoard board{task, Services(), shelf};
};

TEST_F(TaskListTest, EachRowSaysItsTaskColumnByColumn) {
  (void)board.Unnamed().StartTask(ClockTask(23, 30, actShutdown, AllWeekDays));
  ASSERT_TRUE(board.StartNamed(u"Bedtime", ClockTask(22, 0, actSleep, Workdays)));
  ASSERT_TRUE(board.StartNamed(u"Screen", ClockTask(21, 30, actMonitorOff)));
  (void)board.TurnOn(u"screen", false);

  std::vector<TaskListCells> cells;
  for (const TaskBoard::Row& row : board.Rows()) cells.push_back(CellsOf(row));
  // From 21:00, 23:30 leaves 2:30:00 and 22:00 leaves 1:00:00. Screen was turned off, so it keeps
  // its row but shows a dash, not 0:30:00.
  const std::vector<TaskListCells> expected{
      {u"（未命名）", u"23:30:00", u"每天", u"关机", u"2:30:00", u"开"},
      {u"Bedtime", u"22:00:00", u"工作日", u"休眠", u"1:00:00", u"开"},
      {u"Screen", u"21:30:00", u"今天", u"关闭显示器", u"—", u"关"},
  };
  EXPECT_EQ(cells, expected);
}

TEST_F(TaskListTest, RowsAreFoundByTheirNameAsTasksAre) {
  (void)board.Unnamed().StartTask(ClockTask(23, 30, actShutdown));
  ASSERT_TRUE(board.StartNamed(u"Bedtime", ClockTask(22, 0, actSleep)));
  // FindRow answers with a pointer into this vector, so the rows are held in a variable that
  // outlives the checks on addresses.
  const std::vector<TaskBoard::Row> rows = board.Rows();
  EXPECT_EQ(FindRow(rows, u"BEDTIME"), &rows[1]);
  EXPECT_EQ(FindRow(rows, u""), &rows[0]);
  EXPECT_EQ(FindRow(rows, u"Screen"), nullptr);
}

TEST_F(TaskListTest, ANewTaskIsStartedUnderItsName) {
  // An empty edited name means a new task; a filled one names the task that the save replaces.
  const NamedSave saved = SaveNamedTask(board, u"", u"Bedtime", ClockTask(22, 0, actSleep));
  EXPECT_EQ(saved.outcome, NamedSave::Started);
  ASSERT_NE(board.Find(u"Bedtime"), nullptr);
  EXPECT_TRUE(board.Find(u"Bedtime")->Armed());
  EXPECT_FALSE(board.Unnamed().Armed()) << "the unnamed task is left alone";
}

TEST_F(TaskListTest, ARenameReplacesTheOldNameKeepingTheOrder) {
  ASSERT_TRUE(board.StartNamed(u"Bedtime", ClockTask(22, 0, actSleep)));
  ASSERT_TRUE(board.StartNamed(u"Screen", ClockTask(21, 30, actMonitorOff)));
  // The edited name is matched without regard to case: "bedtime" finds Bedtime. The replacement
  // goes to the end of the board, behind Screen.
  EXPECT_EQ(SaveNamedTask(board, u"bedtime", u"Night", ClockTask(23, 0, actShutdown)).outcome, NamedSave::Started);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Screen", u"Night"}));
  EXPECT_EQ(board.Find(u"Night")->Record().Action(), actShutdown);
  std::vector<std::u16string> kept;
  for (const auto& [name, named] : shelf.kept) kept.push_back(name);
  EXPECT_EQ(kept, (std::vector<std::u16string>{u"Night", u"Screen"})) << "the old name is not kept";
}

TEST_F(TaskListTest, ARenameOfTheSixteenthTaskIsNotOneTooMany) {
  FillTheBoard();
  // The board is full, yet the save succeeds, because Task 3 gives up its place: the count stays
  // at sixteen.
  EXPECT_EQ(SaveNamedTask(board, u"Task 3", u"Renamed", ClockTask(23, 0, actShutdown)).outcome, NamedSave::Started);
  EXPECT_EQ(board.Find(u"Task 3"), nullptr);
  EXPECT_NE(board.Find(u"Renamed"), nullptr);
}

// A refusal leaves every task as it was.
TEST_F(TaskListTest, RefusedSavesChangeNothing) {
  FillTheBoard();
  // The board is full for every case, so the outcomes also show the order of the checks: "task 5"
  // is NameTaken and the name with a tab is BadName, neither of them TooMany. The long name has 33
  // characters, one over the limit.
  const struct {
    std::u16string_view edited, name;
    NamedSave::Outcome outcome;
    std::u16string_view said;
  } cases[] = {
      {u"", u"Seventeenth", NamedSave::TooMany, u"最多只能有 16 个有名称的任务。"},
      {u"", u"task 5", NamedSave::NameTaken, u"已有这个名称的任务。"},
      {u"Task 1", u"TASK 2", NamedSave::NameTaken, u"已有这个名称的任务。"},
      {u"Task 1", u"", NamedSave::BadName, u"任务的名称要有 1 到 32 个字符，不含控制字符。"},
      {u"", u"Tab\there", NamedSave::BadName, u"任务的名称要有 1 到 32 个字符，不含控制字符。"},
      {u"", std::u16string_view(u"123456789012345678901234567890123"), NamedSave::BadName,
       u"任务的名称要有 1 到 32 个字符，不含控制字符。"},
  };
  // Taken once, before the loop, so that a change let through by one case also shows in those
  // after it.
  const std::vector<std::u16string> before = Names();
  for (const auto& each : cases) {
    SCOPED_TRACE(ToUtf8(each.name));
    const NamedSave saved = SaveNamedTask(board, each.edited, each.name, ClockTask(23, 0, actShutdown));
    EXPECT_EQ(saved.outcome, each.outcome);
    EXPECT_EQ(RefusalText(saved.outcome), each.said);
    EXPECT_EQ(Names(), before);
    // Equal names alone would not reveal a task replaced under its old name; the refused saves
    // carry actShutdown, so actSleep proves Task 1 was kept.
    EXPECT_EQ(board.Find(u"Task 1")->Record().Action(), actSleep);
  }
}

TEST_F(TaskListTest, AnEditUnderTheSameNameArmsItAfreshTurnedOnAgain) {
  ASSERT_TRUE(board.StartNamed(u"Bedtime", ClockTask(22, 0, actSleep)));
  (void)board.TurnOn(u"Bedtime", false);
  // BEDTIME is the name being edited in other letters, so it does not clash with itself as a taken
  // name would.
  EXPECT_EQ(SaveNamedTask(board, u"Bedtime", u"BEDTIME", ClockTask(22, 30, actShutdown)).outcome, NamedSave::Started);
  const std::vector<TaskBoard::Row> rows = board.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].on);
  EXPECT_TRUE(rows[0].summary.armed);
  EXPECT_EQ(rows[0].summary.when, u"22:30:00");
}

}  // namespace
