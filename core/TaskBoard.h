#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "NamedTaskShelf.h"
#include "TaskName.h"
#include "TaskPolicy.h"
#include "TaskScheduler.h"

// The user's tasks side by side: the unnamed task the program has always
// had, kept in the record every copy reads, and the named ones, kept on the
// shelf. Each runs on a scheduler of its own; the board shows the one whose
// moment comes first (the leader), wakes the timer for the earliest tick a
// task needs (the others are looked at with the leader's ticks, unless their
// own moment is close), keeps the computer awake while any task needs it, and
// of tasks due within a minute of each other carries out only the action
// hardest to undo. With the unnamed task alone, what it shows and does is
// what that task's scheduler shows and does.
class TaskBoard {
 public:
  // `services` are the windows' and the system's; `unnamed` is the record.
  TaskBoard(TShutData& unnamed, const TaskServices& services, NamedTaskShelf& shelf);
  ~TaskBoard();
  TaskBoard(const TaskBoard&) = delete;
  TaskBoard& operator=(const TaskBoard&) = delete;

  TaskScheduler& Unnamed();
  // The task of `name`, compared without regard to case; none when there is
  // none. An empty name is the unnamed task.
  TaskScheduler* Find(std::u16string_view name);
  // The task shown: the armed one whose moment comes first, then among
  // those that wait for what brings their moment the one armed first; the
  // unnamed task while none is armed.
  TaskScheduler& Leader();
  // How many tasks are armed.
  std::size_t ArmedCount() const;

  // Takes up the named tasks kept; those armed are resumed quietly. Returns
  // what was wrong with the ones that could not be read, and whether any
  // was resumed.
  struct Loaded {
    std::vector<std::u16string> errors;
    bool resumed = false;
  };
  Loaded LoadNamed();
  // The named tasks leave the board for this run, kept as they are: they
  // wait while the administrator's task holds.
  void SetNamedAside();
  bool NamedAside() const { return namedAside_; }
  // The administrator's tasks beside the one the unnamed task takes up (or
  // beside the user's own, where the policy lets them run): each on the
  // board for this run, known by its key, never stored, out of the user's
  // reach. Those already there as they are stay as they are.
  void SetPolicyTasks(const std::vector<PolicyTask>& tasks);

  // Arms the task of `name`, made when there is none of that name yet;
  // none when MostTasks named ones are there already, or while they are set
  // aside (NamedAside). `origin` is where the call came from, for the
  // history.
  std::optional<NotStored> StartNamed(std::u16string_view name, const Task& task, Origin origin = Origin::SettingsWindow);
  // Stops the named task and forgets it.
  NotStored RemoveNamed(std::u16string_view name, Origin origin = Origin::SettingsWindow);
  // Stops every task of the user's: the unnamed one, and the named ones,
  // which are forgotten.
  NotStored RemoveAll(Origin origin = Origin::SettingsWindow);

  // A line of the list of tasks: the task's name (empty: the unnamed
  // task's), what it is in words, and whether it is on.
  struct Row {
    std::u16string name;
    TaskSummary summary;
    bool on = true;
    bool administrators = false;  // a policy's task: the user cannot change it
  };
  // The unnamed task while it is armed, then every named one and the
  // administrator's further ones, in the order they were made.
  std::vector<Row> Rows() const;
  // Turns the named task off, kept as it is, or on again: armed afresh for
  // its next moment.
  NotStored TurnOn(std::u16string_view name, bool on);

  // Each line: the task's name, or the unnamed task's word, and its status.
  std::vector<std::u16string> List() const;
  // The leader's status, and how many other tasks are armed.
  std::u16string Describe() const;
  // The status of the task of `name`, which is there; named after it.
  std::u16string Describe(std::u16string_view name) const;

  // From the main window and the system.
  void Tick();
  void TimeChanged();
  void PowerResumed();
  void WMTaskStart();
  void WMTaskStop();
  void SetWarningMinutes(int minutes);

 private:
  struct Entry;
  TaskServices ServicesFor(Entry& entry) const;
  Entry& Make(std::u16string name);
  // The user's task of `name`: the administrator's are not found.
  Entry* FindEntry(std::u16string_view name) const;
  Entry* LeaderEntry() const;
  Entry* LeaderEntry(const ClockReading& now) const;
  // Changes made within one: what they show and the timer they want are
  // told once, when the outermost ends and Settle is called.
  struct Batch {
    explicit Batch(TaskBoard& board) : board_(board) { ++board_.batch_; }
    ~Batch() { --board_.batch_; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    TaskBoard& board_;
  };
  template <typename Body>
  void InBatch(const Body& body);
  void Settle();
  void Hold(const Notice& notice);
  void Forget();
  std::size_t NamedCount() const;
  std::u16string StatusOf(const Entry& entry) const;
  // Whether the list of tasks shows it.
  static bool Listed(const Entry& entry);
  std::vector<Entry*> Entries() const;
  std::vector<Entry*> Posted(bool Entry::*posted) const;
  using Place = std::vector<std::unique_ptr<Entry>>::iterator;
  void Drop(Place place);
  template <typename Tell>
  void ForEachStill(const std::vector<Entry*>& entries, const Tell& tell);
  // What the leader shows goes to the windows, with a note of how many
  // other tasks are armed.
  void Show();
  std::u16string AlsoDue(const Entry* leader) const;
  void ScheduleTimer(Milliseconds now);
  // When a task is to be looked at next (steady), and how much later than
  // that it may be.
  struct Look {
    Milliseconds at, slack;
  };
  Look NextLook(const Entry& entry, const Entry* leader, const ClockReading& now) const;
  // Whether the wall clock moved against the steady one since the last tick.
  bool WallClockMoved(const ClockReading& now);
  void UpdateAwake();
  PowerOutcome CarryOut(const Entry& entry, std::int32_t action);
  Milliseconds Steady() const;

  const TaskServices services_;
  NamedTaskShelf& shelf_;
  std::vector<std::unique_ptr<Entry>> entries_;  // the unnamed task first
  std::vector<std::unique_ptr<Entry>> removed_;  // kept a while: a showing may still be on its way out
  int warningMinutes_ = TaskScheduler::DefaultWarningMinutes;
  std::uint32_t nextOrder_ = 1;
  std::optional<TaskView> shown_;
  std::optional<Milliseconds> wallAhead_;  // the wall clock less the steady one, at the last tick
  bool awake_ = false;
  bool namedAside_ = false;
  int batch_ = 0;
  bool showWanted_ = false, timerWanted_ = false, forgetWanted_ = false;
  std::vector<Notice> notices_;  // told at the end of the batch
};
