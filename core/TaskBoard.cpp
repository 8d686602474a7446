#include "TaskBoard.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "CloseTogether.h"
#include "LocalTime.h"
#include "TaskTexts.h"
#include "TriggerKinds.h"

namespace {

// How the tasks but the leader are looked at (NextLook): each second, up to
// a second late with the leader's ticks; on the moment itself when it is
// this close; when it is further off than the longest warning window and a
// little, once it comes that near.
constexpr Milliseconds OneTickLate = 999;
constexpr Milliseconds CloseToItsMoment = 2000;
constexpr Milliseconds FarFromItsMoment = 31 * 60 * 1000;
// The wall clock moving against real time by more than this from one tick
// to the next was set, or summer time began or ended, which Windows does
// not announce: every task is looked at afresh.
constexpr Milliseconds WallClockMoveNoticed = 2000;

// The administrator's first task, on the board beside the user's own.
constexpr std::u16string_view FirstPolicyTaskName = u"Task1";

}  // namespace

// One task on the board: the windows, the poster, the power, the store and
// the history its scheduler runs on are the board's, which decides what of
// it goes further.
struct TaskBoard::Entry final : TaskViewer, MessagePoster, PowerActions, TaskKeeper, HistorySink {
  Entry(TaskBoard& onBoard, std::u16string itsName, std::unique_ptr<TShutData> itsOwn, TShutData& itsTask)
      : board(onBoard), name(std::move(itsName)), own(std::move(itsOwn)), task(itsTask) {}

  void ShowTask(const TaskView& shown) override {
    Changed();
    view = shown;
    board.Show();
  }
  void ShowNotice(const Notice& notice) override { board.Hold(notice); }
  void ForgetNotice() override { board.Forget(); }
  void ScheduleTick(unsigned milliseconds) override {
    Changed();
    const Milliseconds now = board.Steady();
    tickAt = now + milliseconds;
    board.ScheduleTimer(now);
  }
  void StopTimer() override {
    Changed();
    tickAt.reset();
    board.ScheduleTimer(board.Steady());
  }

  void PostToMainWindow(unsigned message) override {
    Changed();
    if (message == WM_TASKSTART) {
      startPosted = true;
      order = board.nextOrder_++;
    }
    if (message == WM_TASKSTOP) stopPosted = true;
    board.services_.poster.PostToMainWindow(message);
  }

  PowerOutcome PowerShutdown() override { return board.CarryOut(*this, actShutdown); }
  PowerOutcome PowerReboot() override { return board.CarryOut(*this, actReboot); }
  PowerOutcome PowerSleep() override { return board.CarryOut(*this, actSleep); }
  PowerOutcome PowerMonitorOff() override { return board.CarryOut(*this, actMonitorOff); }
  PowerOutcome PowerHibernate() override { return board.CarryOut(*this, actHibernate); }
  PowerOutcome PowerLogOff() override { return board.CarryOut(*this, actLogOff); }
  PowerOutcome PowerLock() override { return board.CarryOut(*this, actLock); }
  bool HibernateAllowed() override { return board.services_.power.HibernateAllowed(); }
  void KeepAwake(bool keep) override {
    awake = keep;
    board.UpdateAwake();
  }

  // A named task that waits for a program or a window is kept as not armed:
  // what it waits for is of this run.
  void Save(const TShutData& saved) override {
    if (policy) return;
    if (name.empty()) return board.services_.store.Save(saved);
    const bool lasts = TriggerKindOf(saved.task.trigger).repeats;
    board.shelf_.Save({name, on, saved.Enabed && lasts, order, saved.Described()});
  }

  void Record(const HistoryEntry& entry) noexcept override {
    try {
      HistoryEntry named = entry;
      named.task = name;
      board.services_.history.Record(named);
    } catch (...) {
      // what cannot be kept is lost
    }
  }

  // The time left, as its scheduler last told it: it goes down with real
  // time until the task changes, which each call of its scheduler may mean.
  // Looked up afresh only then, the tasks cost little to compare.
  std::optional<Milliseconds> Left(const ClockReading& now) const {
    if (!leftKnown_) {
      left_ = scheduler->TimeLeft(now);
      leftSeen_ = now.steady;
      leftKnown_ = true;
    }
    return left_ ? std::optional(*left_ - (now.steady - leftSeen_)) : std::nullopt;
  }
  void Changed() { leftKnown_ = false; }

  TaskBoard& board;
  const std::u16string name;  // empty: the unnamed task; the administrator's: its key
  std::optional<TaskPolicy> policy;  // the administrator's task
  const std::unique_ptr<TShutData> own;  // a named task's; the unnamed one is the record
  TShutData& task;
  bool on = true;
  std::uint32_t order = 0;  // when it was last armed
  TaskView view;            // as its scheduler showed it last
  std::optional<Milliseconds> tickAt;  // steady
  bool awake = false;
  bool startPosted = false, stopPosted = false;
  std::unique_ptr<TaskScheduler> scheduler;

 private:
  mutable bool leftKnown_ = false;
  mutable std::optional<Milliseconds> left_;
  mutable Milliseconds leftSeen_ = 0;  // steady
};

TaskBoard::TaskBoard(TShutData& unnamed, const TaskServices& services, NamedTaskShelf& shelf)
    : services_(services), shelf_(shelf) {
  auto entry = std::make_unique<Entry>(*this, u"", nullptr, unnamed);
  entry->scheduler = std::make_unique<TaskScheduler>(unnamed, ServicesFor(*entry));
  entries_.push_back(std::move(entry));
}

TaskBoard::~TaskBoard() = default;

// What a task's scheduler runs on: the board's entry stands between it
// and the windows, the main window's messages, the power and the store.
TaskServices TaskBoard::ServicesFor(Entry& entry) const {
  return {services_.clock,     services_.timeFormat, entry, entry, entry, entry, services_.activity,
          services_.processes, services_.windows,    entry};
}

TaskBoard::Entry& TaskBoard::Make(std::u16string name) {
  auto own = std::make_unique<TShutData>();
  TShutData& task = *own;
  auto entry = std::make_unique<Entry>(*this, std::move(name), std::move(own), task);
  entry->scheduler = std::make_unique<TaskScheduler>(task, ServicesFor(*entry));
  entry->scheduler->SetWarningMinutes(warningMinutes_);
  entries_.push_back(std::move(entry));
  return *entries_.back();
}

TaskScheduler& TaskBoard::Unnamed() {
  return *entries_.front()->scheduler;
}

TaskBoard::Entry* TaskBoard::FindEntry(std::u16string_view name) const {
  for (const auto& entry : entries_) {
    if (!entry->policy && SameTaskName(entry->name, name)) return entry.get();
  }
  return nullptr;
}

TaskScheduler* TaskBoard::Find(std::u16string_view name) {
  Entry* entry = FindEntry(name);
  return entry ? entry->scheduler.get() : nullptr;
}

TaskBoard::Entry* TaskBoard::LeaderEntry() const {
  return LeaderEntry(ReadClock(services_.clock));
}

TaskBoard::Entry* TaskBoard::LeaderEntry(const ClockReading& now) const {
  Entry* leader = nullptr;
  std::optional<Milliseconds> leaderLeft;
  for (const auto& entry : entries_) {
    if (!entry->task.Enabed) continue;
    const std::optional<Milliseconds> left = entry->Left(now);
    if (!leader || (left ? !leaderLeft || *left < *leaderLeft : !leaderLeft && entry->order < leader->order)) {
      leader = entry.get();
      leaderLeft = left;
    }
  }
  return leader;
}

TaskScheduler& TaskBoard::Leader() {
  Entry* leader = LeaderEntry();
  return *(leader ? leader : entries_.front().get())->scheduler;
}

std::size_t TaskBoard::ArmedCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return entry->task.Enabed; }));
}

std::size_t TaskBoard::NamedCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin() + 1, entries_.end(), [](const auto& entry) { return !entry->policy; }));
}

TaskBoard::Loaded TaskBoard::LoadNamed() {
  Loaded loaded;
  namedAside_ = false;
  InBatch([&] {
    const ClockReading now = ReadClock(services_.clock);
    std::vector<NamedTask> shelved = shelf_.Load(loaded.errors);
    std::stable_sort(shelved.begin(), shelved.end(),
                     [](const NamedTask& a, const NamedTask& b) { return a.order < b.order; });
    for (const NamedTask& kept : shelved) {
      if (FindEntry(kept.name) || NamedCount() >= MostTasks) continue;
      Entry& entry = Make(kept.name);
      entry.on = kept.on;
      entry.task.Take(kept.scheduled);
      // A task of today whose moment went by while the program was not
      // there is over.
      entry.task.Enabed = kept.on && kept.armed && (entry.task.EveryDay() || entry.task.LastTime > now.local);
      if (entry.task.Enabed) loaded.resumed = entry.scheduler->ResumeTask(true) || loaded.resumed;
      entry.order = kept.order;
      nextOrder_ = std::max(nextOrder_, kept.order + 1);
    }
    showWanted_ = true;
  });
  return loaded;
}

std::optional<NotStored> TaskBoard::StartNamed(std::u16string_view name, const Task& task, Origin origin) {
  if (namedAside_) return std::nullopt;
  Entry* entry = FindEntry(name);
  if (!entry) {
    if (NamedCount() >= MostTasks) return std::nullopt;
    entry = &Make(std::u16string(name));
  }
  entry->on = true;
  return entry->scheduler->StartTask(task, origin);
}

NotStored TaskBoard::RemoveNamed(std::u16string_view name, Origin origin) {
  if (name.empty()) return {};
  const auto place = std::find_if(entries_.begin() + 1, entries_.end(), [&](const auto& entry) {
    return !entry->policy && SameTaskName(entry->name, name);
  });
  if (place == entries_.end()) return {};
  Entry& entry = **place;
  NotStored notStored = entry.scheduler->CancelTask(CancelFrom::MainWindow, origin);
  try {
    shelf_.Remove(entry.name);
  } catch (const AppError& error) {
    notStored = NotStoredText(error.Text());
  }
  Drop(place);
  return notStored;
}

void TaskBoard::SetNamedAside() {
  namedAside_ = true;
  for (auto place = entries_.begin() + 1; place != entries_.end();) {
    if ((*place)->policy) {
      ++place;
    } else {
      Drop(place);
      place = entries_.begin() + 1;
    }
  }
}

void TaskBoard::SetPolicyTasks(const std::vector<PolicyTask>& tasks) {
  const auto wanted = [&](const Entry& entry) {
    return std::any_of(tasks.begin(), tasks.end(), [&](const PolicyTask& task) {
      return entry.name == (task.key.empty() ? FirstPolicyTaskName : task.key) && entry.policy == task.policy;
    });
  };
  for (auto place = entries_.begin() + 1; place != entries_.end();) {
    if ((*place)->policy && !wanted(**place)) {
      (*place)->scheduler->EndPolicy();
      Drop(place);
      place = entries_.begin() + 1;
    } else {
      ++place;
    }
  }
  for (const PolicyTask& task : tasks) {
    const bool there = std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
      return entry->policy && entry->policy == task.policy &&
             entry->name == (task.key.empty() ? FirstPolicyTaskName : task.key);
    });
    if (there) continue;
    Entry& entry = Make(std::u16string(task.key.empty() ? FirstPolicyTaskName : task.key));
    entry.policy = task.policy;
    entry.scheduler->SetWarningMinutes(task.policy.warnMinutes);
    entry.scheduler->ApplyPolicy(task.policy);
  }
}

// Its scheduler may be on its way out of a showing still: it is kept a
// while.
void TaskBoard::Drop(Place place) {
  (*place)->tickAt.reset();
  (*place)->awake = false;
  removed_.push_back(std::move(*place));
  entries_.erase(place);
  if (removed_.size() > MostTasks) removed_.erase(removed_.begin());
  UpdateAwake();
  ScheduleTimer(Steady());
  Show();
}

NotStored TaskBoard::RemoveAll(Origin origin) {
  NotStored notStored = Unnamed().CancelTask(CancelFrom::MainWindow, origin);
  std::vector<std::u16string> names;
  for (const auto& entry : entries_) {
    if (!entry->name.empty() && !entry->policy) names.push_back(entry->name);
  }
  for (const std::u16string& name : names) {
    if (NotStored named = RemoveNamed(name, origin); notStored.empty()) notStored = std::move(named);
  }
  return notStored;
}

std::u16string TaskBoard::StatusOf(const Entry& entry) const {
  const std::u16string status = entry.scheduler->Describe();
  return entry.name.empty() ? status : Format(CurrentTexts().listLine, {entry.name, status});
}

std::u16string TaskBoard::Describe(std::u16string_view name) const {
  const Entry* entry = FindEntry(name);
  return entry ? StatusOf(*entry) : std::u16string(CurrentTexts().noTaskAnswer);
}

bool TaskBoard::Listed(const Entry& entry) {
  return !entry.name.empty() || entry.task.Enabed;
}

std::vector<TaskBoard::Row> TaskBoard::Rows() const {
  std::vector<Row> rows;
  for (const auto& entry : entries_) {
    if (Listed(*entry)) {
      rows.push_back({entry->name, entry->scheduler->Summary(), entry->on, entry->policy.has_value()});
    }
  }
  return rows;
}

NotStored TaskBoard::TurnOn(std::u16string_view name, bool on) {
  Entry* entry = name.empty() ? nullptr : FindEntry(name);
  if (!entry || entry->on == on) return {};
  entry->on = on;
  if (!on) return entry->scheduler->CancelTask(CancelFrom::TurnedOff);
  // A clock time kept comes back at the time of day it was due.
  Task task = entry->task.task;
  if (task.trigger == TriggerKind::ClockTime) task.clockTime = entry->task.LastTime;
  return entry->scheduler->StartTask(task);
}

std::vector<std::u16string> TaskBoard::List() const {
  std::vector<std::u16string> lines;
  for (const auto& entry : entries_) {
    if (!Listed(*entry)) continue;
    const std::u16string_view name = entry->name.empty() ? CurrentTexts().unnamedTask : entry->name;
    lines.push_back(Format(CurrentTexts().listLine, {name, entry->scheduler->Describe()}));
  }
  return lines;
}

std::u16string TaskBoard::Describe() const {
  const Entry* leader = LeaderEntry();
  if (!leader) return entries_.front()->scheduler->Describe();
  std::u16string status = StatusOf(*leader);
  if (const std::size_t others = ArmedCount() - 1) {
    status += Format(CurrentTexts().othersArmedLine, {Digits(static_cast<std::int64_t>(others), 1)});
  }
  return status;
}

// The leader is looked at with every tick of the timer, as the one task
// always was; the others when their tick is due or close.
void TaskBoard::Tick() {
  {
    const Batch batch(*this);
    const ClockReading now = ReadClock(services_.clock);
    const bool wallClockMoved = WallClockMoved(now);
    if (wallClockMoved) {
      for (const auto& entry : entries_) entry->Changed();
    }
    Entry* const leader = LeaderEntry(now);
    std::vector<Entry*> due{leader ? leader : entries_.front().get()};
    for (const auto& entry : entries_) {
      if (entry.get() != due.front() && entry->tickAt &&
          (wallClockMoved || NextLook(*entry, leader, now).at <= now.steady)) {
        due.push_back(entry.get());
      }
    }
    ForEachStill(due, [](Entry& entry) { entry.scheduler->TaskTick(); });
  }
  Settle();
}

bool TaskBoard::WallClockMoved(const ClockReading& now) {
  const Milliseconds ahead = ToMilliseconds(now.local) - now.steady;
  const bool moved = wallAhead_ && std::abs(ahead - *wallAhead_) > WallClockMoveNoticed;
  wallAhead_ = ahead;
  return moved;
}

// Within a batch the windows and the timer hear once, at its end, of what
// all its tasks' changes came to.
void TaskBoard::Settle() {
  if (batch_ > 0) return;
  if (std::exchange(timerWanted_, false)) ScheduleTimer(Steady());
  if (std::exchange(showWanted_, false)) Show();
  if (std::exchange(forgetWanted_, false)) services_.viewer.ForgetNotice();
  while (!notices_.empty()) {
    const Notice notice = std::move(notices_.front());
    notices_.erase(notices_.begin());
    services_.viewer.ShowNotice(notice);
  }
}

// Balloons come after what is shown, as each task's own come after its view.
void TaskBoard::Hold(const Notice& notice) {
  if (batch_ == 0) return services_.viewer.ShowNotice(notice);
  notices_.push_back(notice);
}

void TaskBoard::Forget() {
  if (batch_ == 0) return services_.viewer.ForgetNotice();
  forgetWanted_ = true;
}

void TaskBoard::TimeChanged() {
  InBatch([&] {
    ForEachStill(Entries(), [](Entry& entry) {
      entry.Changed();  // the time left is the wall clock's
      entry.scheduler->TimeChanged();
    });
  });
}

void TaskBoard::PowerResumed() {
  InBatch([&] { ForEachStill(Entries(), [](Entry& entry) { entry.scheduler->PowerResumed(); }); });
}

// Each task that posted the message hears of it; one that comes when none
// did goes to the unnamed task, as it always did.
std::vector<TaskBoard::Entry*> TaskBoard::Posted(bool Entry::*posted) const {
  std::vector<Entry*> entries;
  for (const auto& entry : entries_) {
    if (std::exchange((*entry).*posted, false)) entries.push_back(entry.get());
  }
  if (entries.empty()) entries.push_back(entries_.front().get());
  return entries;
}

void TaskBoard::WMTaskStart() {
  InBatch([&] { ForEachStill(Posted(&Entry::startPosted), [](Entry& entry) { entry.scheduler->WMTaskStart(); }); });
}

void TaskBoard::WMTaskStop() {
  InBatch([&] { ForEachStill(Posted(&Entry::stopPosted), [](Entry& entry) { entry.scheduler->WMTaskStop(); }); });
}

template <typename Body>
void TaskBoard::InBatch(const Body& body) {
  {
    const Batch batch(*this);
    body();
  }
  Settle();
}

void TaskBoard::SetWarningMinutes(int minutes) {
  warningMinutes_ = minutes;
  for (const auto& entry : entries_) {
    if (!entry->policy) entry->scheduler->SetWarningMinutes(minutes);
  }
}

std::vector<TaskBoard::Entry*> TaskBoard::Entries() const {
  std::vector<Entry*> entries;
  for (const auto& entry : entries_) entries.push_back(entry.get());
  return entries;
}

// A task may go while another's showing lets a command through: each one
// still there is told.
template <typename Tell>
void TaskBoard::ForEachStill(const std::vector<Entry*>& entries, const Tell& tell) {
  for (Entry* entry : entries) {
    const bool still = std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == entry; });
    if (still) tell(*entry);
  }
}

void TaskBoard::Show() {
  if (batch_ > 0) {
    showWanted_ = true;
    return;
  }
  const std::size_t armed = ArmedCount();
  const std::u16string others =
      armed > 1 ? Format(CurrentTexts().othersArmed, {Digits(static_cast<std::int64_t>(armed - 1), 1)}) : u"";
  for (const auto& entry : entries_) entry->scheduler->SetHintNote(entry->name, others);
  const Entry* leader = LeaderEntry();
  TaskView view = (leader ? leader : entries_.front().get())->view;
  if (view.warning) view.warning->note = HintNote(view.warning->note, AlsoDue(leader));
  if (shown_ == view) return;
  shown_ = view;
  const TaskView shown = view;  // a command let through while it shows may change it
  services_.viewer.ShowTask(shown);
}

// The other tasks whose warning is up: the warning window names them too.
std::u16string TaskBoard::AlsoDue(const Entry* leader) const {
  std::u16string tasks;
  for (const auto& entry : entries_) {
    if (entry.get() == leader || !entry->task.Enabed || !entry->view.warning) continue;
    const TaskSummary summary = entry->scheduler->Summary();
    const std::u16string_view name = entry->name.empty() ? CurrentTexts().unnamedTask : entry->name;
    tasks += (tasks.empty() ? u"" : CurrentTexts().noteSeparator);
    tasks += std::u16string(name) + u' ' + summary.when + u' ' + summary.action;
  }
  return tasks.empty() ? tasks : Format(CurrentTexts().alsoDue, {tasks});
}

// A task that waits for a quiet spell or for what brings its moment is
// looked at about each second, as it counts on, with the leader's ticks;
// one whose moment is far off, when it has come near enough for its
// warning and its keeping the computer awake: nothing of it shows before.
TaskBoard::Look TaskBoard::NextLook(const Entry& entry, const Entry* leader, const ClockReading& now) const {
  const Milliseconds at = *entry.tickAt;
  if (&entry == leader) return {at, 0};
  const std::optional<Milliseconds> left = entry.Left(now);
  if (!left || !entry.scheduler->HasMovableMoment()) return {at, OneTickLate};
  if (*left <= CloseToItsMoment) return {at, 0};
  if (*left <= FarFromItsMoment) return {at, OneTickLate};
  return {std::max(at, now.steady + *left - FarFromItsMoment), OneTickLate};
}

void TaskBoard::ScheduleTimer(Milliseconds steady) {
  if (batch_ > 0) {
    timerWanted_ = true;
    return;
  }
  const ClockReading now = ReadClock(services_.clock);
  const Entry* const leader = LeaderEntry(now);
  std::optional<Milliseconds> next;
  for (const auto& entry : entries_) {
    if (!entry->tickAt) continue;
    const Look look = NextLook(*entry, leader, now);
    next = std::min(next.value_or(look.at + look.slack), look.at + look.slack);
  }
  if (!next) return services_.viewer.StopTimer();
  services_.viewer.ScheduleTick(static_cast<unsigned>(std::clamp<Milliseconds>(*next - steady, 1, 1000)));
}

void TaskBoard::UpdateAwake() {
  const bool awake = std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) { return entry->awake; });
  if (awake == awake_) return;
  awake_ = awake;
  services_.power.KeepAwake(awake);
}

// A task left out for a harder one close to it counts as carried out: it
// goes on to its next day, or ends.
PowerOutcome TaskBoard::CarryOut(const Entry& entry, std::int32_t action) {
  std::vector<const Entry*> armed;
  for (const auto& each : entries_) {
    if (each.get() == &entry || (each->task.Enabed && each->scheduler->TimeLeft())) armed.push_back(each.get());
  }
  std::sort(armed.begin(), armed.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  const Milliseconds now = Steady();
  std::vector<DueTask> due;
  std::size_t place = 0;
  for (const Entry* each : armed) {
    if (each == &entry) place = due.size();
    due.push_back({each->task.Action(), now + (each == &entry ? 0 : *each->scheduler->TimeLeft())});
  }
  const DueVerdict verdict = AtItsMoment(due, place);
  if (!verdict.carriedOut) {
    const Entry& winner = *armed[*verdict.leftOutFor];
    const std::u16string_view name = winner.name.empty() ? CurrentTexts().unnamedTask : winner.name;
    return {.error = Format(CurrentTexts().leftOutFor, {name, ActionName(winner.task.Action())}), .leftOut = true};
  }
  return (services_.power.*ActionOf(action).carryOut)();
}

Milliseconds TaskBoard::Steady() const {
  return services_.clock.SteadyNow();
}
