#include "Sundrevel_set.h"

#include "ErrorReport.h"
#include "Layout.h"
#include "Resources.h"
#include "Sundrevel_data.h"
#include "TaskList.h"
#include "Texts.h"
#include "WinActivityCounters.h"

namespace {

const Texts& T() {
  return CurrentTexts();
}

// A group's rows, 32 pixels apart, with its margins.
constexpr int GroupHeightOf(std::size_t rows) {
  return 14 + 32 * static_cast<int>(rows);
}

// The rows that the groups have gained push what lies below them down: a
// row in the moment group for each kind of trigger, and in the action
// group for each two actions.
constexpr int DayGroupHeight = 83, MomentGroupHeight = GroupHeightOf(TriggerKindCount),
              ActionGroupHeight = GroupHeightOf((ActionCount + 1) / 2);
constexpr int DayGroupGrowth = DayGroupHeight - 41, MomentGroupGrowth = MomentGroupHeight - 78;
constexpr int ActionGroupGrowth = ActionGroupHeight - 97;
constexpr int FormWidth = 303, FormHeight = 363 + DayGroupGrowth + MomentGroupGrowth + ActionGroupGrowth;
constexpr int BarHeight = 41;
constexpr int NameRowHeight = 34;

}  // namespace

Tfm_set::Tfm_set(TComponent* owner, TaskScheduler& scheduler, const Clock& clock)
    : Tfm_set(owner, scheduler, nullptr, clock) {}

Tfm_set::Tfm_set(TComponent* owner, TaskBoard& board, const Clock& clock)
    : Tfm_set(owner, board.Unnamed(), &board, clock) {}

Tfm_set::Tfm_set(TComponent* owner, TaskScheduler& scheduler, TaskBoard* board, const Clock& clock)
    : TForm(owner),
      ImgTitle1(Make<TImgTitle>()),
      ImgPanel1(Make<TImgPanel>()),
      ImgPanel2(Make<TImgPanel>()),
      ImgPanel3(Make<TImgPanel>()),
      ImgPanel4(Make<TImgPanel>()),
      ImgPanel5(Make<TImgPanel>()),
      rb_today(Make<TRadioButton>()),
      rb_everyday(Make<TRadioButton>()),
      rb_workdays(Make<TRadioButton>()),
      rb_weekdays(Make<TRadioButton>()),
      cb_days{&Make<TCheckBox>(), &Make<TCheckBox>(), &Make<TCheckBox>(), &Make<TCheckBox>(),
              &Make<TCheckBox>(), &Make<TCheckBox>(), &Make<TCheckBox>()},
      rb_settime(Make<TRadioButton>()),
      ed_time(Make<TDateTimePicker>()),
      rb_addtime(Make<TRadioButton>()),
      ed_minuter(Make<TSpinEdit>()),
      rb_idle(Make<TRadioButton>()),
      ed_idle(Make<TSpinEdit>()),
      rb_quiet(Make<TRadioButton>()),
      ed_quiet(Make<TSpinEdit>()),
      rb_program(Make<TRadioButton>()),
      cb_program(Make<TComboBox>()),
      rb_window(Make<TRadioButton>()),
      cb_window(Make<TComboBox>()),
      rb_shutdown(Make<TRadioButton>()),
      rb_sleep(Make<TRadioButton>()),
      rb_reboot(Make<TRadioButton>()),
      rb_Monitor(Make<TRadioButton>()),
      rb_hibernate(Make<TRadioButton>()),
      rb_logoff(Make<TRadioButton>()),
      rb_lock(Make<TRadioButton>()),
      btn_set(Make<Timgbutton>()),
      imgbutton3(Make<Timgbutton>()),
      lb_locked(Make<TLabel>()),
      scheduler_(scheduler),
      board_(board),
      nameRow_(board ? NameRowHeight : 0),
      clock_(clock) {
  BuildLayout();
  Guarded([this] { FormCreate(); });
}

// The controls are placed in the order of the layout: it is their painting
// and tab order.
void Tfm_set::BuildLayout() {
  SetCaption(u"fm_set");
  const int formHeight = FormHeight + nameRow_;
  SetBounds(0, 0, Scaled(FormWidth), Scaled(formHeight));

  Place(ImgTitle1, *this, 0, 0, FormWidth, BarHeight);
  ImgTitle1.SetAlign(alTop);
  ImgTitle1.SetPicture(PngFromResource(L"SETTINGS_TITLE").get());
  ImgTitle1.SetCaption(WithoutAccessKey(T().settingsTitle));
  Place(imgbutton3, ImgTitle1, 265, 10, 25, 25);
  imgbutton3.SetPicture(PngFromResource(L"SETTINGS_CLOSE_BUTTON").get());

  Place(ImgPanel1, *this, 0, BarHeight, FormWidth, formHeight - 2 * BarHeight);
  ImgPanel1.SetPicture(PngFromResource(L"SETTINGS_BODY").get());
  const auto group = PngFromResource(L"SETTINGS_GROUP_FRAME");
  if (board_) BuildNameRow();

  Place(ImgPanel3, ImgPanel1, 20, 16 + nameRow_, 265, DayGroupHeight);
  ImgPanel3.SetPicture(group.get());
  BuildDayGroup();

  Place(ImgPanel4, ImgPanel1, 20, 75 + DayGroupGrowth + nameRow_, 265, MomentGroupHeight);
  ImgPanel4.SetPicture(group.get());
  BuildMomentGroup();

  Place(ImgPanel5, ImgPanel1, 20, 168 + DayGroupGrowth + MomentGroupGrowth + nameRow_, 265, ActionGroupHeight);
  ImgPanel5.SetPicture(group.get());
  BuildActionGroup();

  Place(ImgPanel2, *this, 0, formHeight - BarHeight, FormWidth, BarHeight);
  ImgPanel2.SetAlign(alBottom);
  ImgPanel2.SetPicture(PngFromResource(L"SETTINGS_BOTTOM_BAR").get());
  ImgPanel1.SetAlign(alClient);
  Place(btn_set, ImgPanel2, 104, 2, 100, 22);
  btn_set.SetPicture(PngFromResource(L"SETTINGS_START_BUTTON").get());
  btn_set.SetCaption(WithoutAccessKey(T().startButton));
  btn_set.SetShowCaption(true);

  lb_locked.SetParent(&ImgPanel2);
  lb_locked.SetCaption(std::u16string(T().lockedLine));
  lb_locked.SetBounds((Scaled(FormWidth) - lb_locked.Width()) / 2, Scaled(26), lb_locked.Width(), lb_locked.Height());
  lb_locked.SetVisible(false);

  // Tab goes through the groups, then the start button and the close
  // button; Enter starts a task, Esc closes the window.
  btn_set.MakeFocusable(std::u16string(T().startButton), false);
  imgbutton3.MakeFocusable(std::u16string(T().closeButton), true, &ImgPanel2);
  OnEnter = [this] {
    if (!EditedArmed()) btn_setClick();
  };
  OnEscape = [this] { imgbutton3Click(); };

  btn_set.OnClick = [this] { btn_setClick(); };
  imgbutton3.OnClick = [this] { imgbutton3Click(); };
  ImgTitle1.OnMouseMove = [this](TShiftState shift, int x, int y) { ImgTitle1MouseMove(shift, x, y); };
  ImgPanel1.OnMouseMove = [this](TShiftState shift, int x, int y) { ImgTitle1MouseMove(shift, x, y); };
}

// Above the groups, where Tab goes first. The title, with a name in it,
// needs more room than the title bar's caption has: a label of its own,
// in the title bar's font.
void Tfm_set::BuildNameRow() {
  lb_title = &Make<TLabel>();
  lb_title->SetParent(&ImgTitle1);
  lb_title->Font() = ImgTitle1.Font();
  ImgTitle1.SetCaption(u"");
  lb_name = &Make<TLabel>();
  lb_name->SetParent(&ImgPanel1);
  lb_name->SetCaption(std::u16string(T().nameLabel));
  lb_name->SetBounds(Scaled(26), Scaled(16), lb_name->Width(), lb_name->Height());
  ed_name = &Make<TEdit>();
  Place(*ed_name, ImgPanel1, 90, 12, 195, 22);
  ed_name->SetMaxLength(static_cast<int>(2 * LongestTaskName));  // a pair of surrogates is one character
}

void Tfm_set::EditNamed(std::u16string name) {
  name_ = std::move(name);
  ShowTitle();
}

void Tfm_set::ShowTitle() {
  const std::u16string title =
      name_.empty() ? std::u16string(T().newTaskTitle) : Format(T().namedTaskTitle, {name_});
  SetCaption(title);
  // Between the close button and as far from the left edge.
  const int room = Scaled(FormWidth - 2 * 44);
  lb_title->SetCaption(title);
  lb_title->ShrinkToWidth(room, -ImgTitle1.Font().Height());
  lb_title->SetBounds((Scaled(FormWidth) - lb_title->Width()) / 2, (Scaled(BarHeight) - lb_title->Height()) / 2,
                      lb_title->Width(), lb_title->Height());
}

const TShutData* Tfm_set::Edited() const {
  if (!board_) return ShutData;
  const TaskScheduler* named = name_.empty() ? nullptr : board_->Find(name_);
  return named ? &named->Record() : nullptr;
}

bool Tfm_set::EditedArmed() const {
  const TShutData* edited = Edited();
  return edited && edited->Enabed;
}

// Today and every day where they always were; workdays and days of one's
// own choosing below them, and a box for each day of the week.
void Tfm_set::BuildDayGroup() {
  const struct {
    TRadioButton& button;
    int left, top;
    std::u16string_view caption;
  } repeats[] = {
      {rb_today, 42, 10, T().today},
      {rb_everyday, 168, 10, T().everyDay},
      {rb_workdays, 42, 34, T().workdays},
      {rb_weekdays, 168, 34, T().chosenDaysChoice},
  };
  for (const auto& item : repeats) {
    Place(item.button, ImgPanel3, item.left, item.top, 113, 17);
    item.button.SetCaption(std::u16string(item.caption));
    item.button.OnChange = [this] { ShowDays(); };
  }
  rb_today.SetChecked(true);
  for (int day = 0; day < 7; ++day) {
    Place(*cb_days[day], ImgPanel3, 14 + 35 * day, 58, 33, 17);
    cb_days[day]->SetCaption(std::u16string(T().dayBoxes[day]));
    cb_days[day]->OnClick = [this, day] { DayClick(day); };
  }
  ShowDays();
}

// A row for each kind of trigger, in the table's order: its choice, and
// beside it what it takes (a clock time, minutes, a program, a window).
void Tfm_set::BuildMomentGroup() {
  const auto buttons = MomentButtons();
  const auto editors = MomentEditors();
  for (const TriggerKindRow& kind : TriggerKinds) {
    const auto row = static_cast<std::size_t>(kind.kind);
    const int top = 16 + 32 * static_cast<int>(row);
    const bool clockTime = kind.takes == TriggerTakes::ClockTime;
    Place(*buttons[row], ImgPanel4, 42, top, clockTime ? 89 : 113, 17);
    const bool networkAlone = kind.kind == TriggerKind::QuietComputer && !ProcessorTimesAvailable();
    buttons[row]->SetCaption(std::u16string(networkAlone ? T().networkQuietChoice : T().*kind.choice));
    const bool list = kind.takes == TriggerTakes::Program || kind.takes == TriggerTakes::Window;
    const int listHeight = list ? 160 : 22;
    Place(*editors[row], ImgPanel4, 152, clockTime ? top : top - 3, 97, clockTime ? 21 : listHeight);
  }
  rb_settime.SetChecked(true);
  for (TSpinEdit* minutes : {&ed_minuter, &ed_idle, &ed_quiet}) {
    minutes->SetLimits(FewestMinutes, MostMinutes);
    minutes->SetValue(30);
  }
  cb_program.SetDroppedWidth(Scaled(300));
  cb_window.SetDroppedWidth(Scaled(300));
}

std::array<TRadioButton*, TriggerKindCount> Tfm_set::MomentButtons() const {
  return {&rb_settime, &rb_addtime, &rb_idle, &rb_quiet, &rb_program, &rb_window};
}

std::array<TControl*, TriggerKindCount> Tfm_set::MomentEditors() const {
  return {&ed_time, &ed_minuter, &ed_idle, &ed_quiet, &cb_program, &cb_window};
}

// Rows of two, each action at its place: what ends the day, what keeps the
// session, what leaves the computer on.
void Tfm_set::BuildActionGroup() {
  const auto buttons = ActionButtons();
  for (int place = 0; place < static_cast<int>(ActionCount); ++place) {
    for (const TaskAction& action : TaskActions) {
      if (action.place != place) continue;
      TRadioButton& button = *buttons[action.code];
      Place(button, ImgPanel5, 42 + 126 * (place % 2), 16 + 32 * (place / 2), 113, 17);
      button.SetCaption(std::u16string(T().actionChoices[action.code]));
    }
  }
  rb_shutdown.SetChecked(true);
}

std::array<TRadioButton*, ActionCount> Tfm_set::ActionButtons() const {
  return {&rb_shutdown, &rb_reboot, &rb_sleep, &rb_Monitor, &rb_hibernate, &rb_logoff, &rb_lock};
}

void Tfm_set::FormCreate() {
  SetRoundedOutline({Scaled(2), Scaled(1), Width(), Height()}, Scaled(5), true);
}

POINT Tfm_set::FirstPlace() const {
  const TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main) return TForm::FirstPlace();
  return KeptOnDesktop({main->Left() + (main->Width() - Width()) / 2,
                        main->Top() + (main->Height() - Height()) / 2});
}

// A named task shows its choices, armed or turned off; the unnamed task
// while it is armed.
void Tfm_set::FormShow() {
  ShowLocked(scheduler_.Locked());
  const TShutData* edited = Edited();
  const bool armed = edited && edited->Enabed;
  const TShutData* shown = armed || (board_ && edited) ? edited : nullptr;
  if (board_) {
    ShowTitle();
    ed_name->SetText(name_);
    if (!shown) ShowDefaults();
  }
  const Task* task = shown ? &shown->task : nullptr;
  const auto awaits = [task](TriggerKind kind) { return task && task->trigger == kind; };
  ListPrograms(awaits(TriggerKind::ProgramEnd) ? std::optional(task->program) : std::nullopt);
  ListWindows(awaits(TriggerKind::WindowClose) ? std::optional(task->window) : std::nullopt);
  if (!shown) {
    ed_time.SetValue(clock_.Now() + 30.0 / (24 * 60));
    ShowButton(T().startButton);
    return;
  }
  ShowRepeat(shown->EveryDay(), task->days);
  ed_time.SetValue(shown->LastTime);
  ShowMoment(*task);
  ActionButtons()[ActionOf(shown->Action()).code]->SetChecked(true);
  ShowButton(armed ? T().cancelButton : T().startButton);
}

void Tfm_set::ShowDefaults() {
  ShowRepeat(false, 0);
  rb_settime.SetChecked(true);
  for (TSpinEdit* minutes : {&ed_minuter, &ed_idle, &ed_quiet}) minutes->SetValue(30);
  rb_shutdown.SetChecked(true);
}

namespace {
// Both come to the clock time shown.
bool ClockMoment(TriggerKind kind) {
  return kind == TriggerKind::ClockTime || kind == TriggerKind::Minutes;
}
}  // namespace

// A clock time or some minutes stay as the user chose last; either shows
// the moment it came to.
void Tfm_set::ShowMoment(const Task& task) {
  if (!ClockMoment(task.trigger) || !ClockMoment(ChosenTrigger())) {
    const TriggerKind shown = ClockMoment(task.trigger) ? TriggerKind::ClockTime : task.trigger;
    MomentButtons()[static_cast<std::size_t>(shown)]->SetChecked(true);
  }
  if (task.trigger == TriggerKind::NobodyThere) ed_idle.SetValue(task.minutes);
  if (task.trigger == TriggerKind::QuietComputer) ed_quiet.SetValue(task.minutes);
}

// "setup.exe — Setup Wizard"; the awaited program stays on the list (by
// its number alone, or a program without a window) and is chosen.
void Tfm_set::ListPrograms(const std::optional<AwaitedProgram>& awaited) {
  const std::vector<ProgramWithWindow> running = ProgramsWithWindows();
  const bool awaitedListed = awaited && awaited->pid == 0 &&
                             std::any_of(running.begin(), running.end(), [&](const ProgramWithWindow& program) {
                               return program.name == awaited->name;
                             });
  std::vector<std::u16string> items;
  programs_.clear();
  if (awaited && !awaitedListed) {
    items.push_back(ProgramName(*awaited));
    programs_.push_back(*awaited);
  }
  int chosen = awaited ? 0 : -1;
  for (const ProgramWithWindow& program : running) {
    if (awaitedListed && awaited->name == program.name) chosen = static_cast<int>(items.size());
    items.push_back(program.name);
    items.back().append(u" \u2014 ").append(program.title);
    programs_.push_back({program.name, 0});
  }
  cb_program.SetItems(std::move(items));
  cb_program.SetItemIndex(chosen);
}

AwaitedProgram Tfm_set::ChosenProgram() const {
  const int index = cb_program.ItemIndex();
  return index >= 0 && static_cast<std::size_t>(index) < programs_.size() ? programs_[index] : AwaitedProgram{};
}

// The awaited window stays on the list, closed or not, and is chosen.
void Tfm_set::ListWindows(const std::optional<std::u16string>& awaited) {
  windowTitles_ = WindowTitles();
  int chosen = -1;
  if (awaited) {
    const auto found = std::find(windowTitles_.begin(), windowTitles_.end(), *awaited);
    chosen = static_cast<int>(found - windowTitles_.begin());
    if (found == windowTitles_.end()) {
      windowTitles_.insert(windowTitles_.begin(), *awaited);
      chosen = 0;
    }
  }
  cb_window.SetItems(windowTitles_);
  cb_window.SetItemIndex(chosen);
}

std::u16string Tfm_set::ChosenWindow() const {
  const int index = cb_window.ItemIndex();
  return index >= 0 && static_cast<std::size_t>(index) < windowTitles_.size() ? windowTitles_[index] : u"";
}

void Tfm_set::ShowRepeat(bool everyDay, WeekDays days) {
  if (!everyDay) {
    rb_today.SetChecked(true);
  } else if (days == AllWeekDays) {
    rb_everyday.SetChecked(true);
  } else if (days == Workdays) {
    rb_workdays.SetChecked(true);
  } else {
    weekdays_ = days;
    rb_weekdays.SetChecked(true);
  }
  ShowDays();
}

void Tfm_set::ShowLocked(bool locked) {
  for (TControl* control : {static_cast<TControl*>(&rb_today), static_cast<TControl*>(&rb_everyday),
                            static_cast<TControl*>(&rb_workdays), static_cast<TControl*>(&rb_weekdays)}) {
    control->SetEnabled(!locked);
  }
  for (TRadioButton* button : MomentButtons()) button->SetEnabled(!locked);
  for (TControl* editor : MomentEditors()) editor->SetEnabled(!locked);
  for (const TaskAction& action : TaskActions) {
    ActionButtons()[action.code]->SetEnabled(!locked && scheduler_.CanCarryOut(action.code));
  }
  btn_set.SetEnabled(!locked);
  lb_locked.SetVisible(locked);
  ShowDays();
}

void Tfm_set::ShowDays() {
  const WeekDays shown = rb_everyday.Checked()  ? AllWeekDays
                         : rb_workdays.Checked() ? Workdays
                         : rb_weekdays.Checked() ? weekdays_
                                                 : 0;
  for (int day = 0; day < 7; ++day) {
    cb_days[day]->SetChecked((shown & (1u << day)) != 0);
    cb_days[day]->SetEnabled(rb_weekdays.Checked() && rb_weekdays.Enabled());
  }
}

// At least one day stays chosen: the last one cannot be cleared.
void Tfm_set::DayClick(int day) {
  WeekDays days = 0;
  for (int each = 0; each < 7; ++each) {
    if (cb_days[each]->Checked()) days |= 1u << each;
  }
  if (days == 0) {
    cb_days[day]->SetChecked(true);
    days = 1u << day;
  }
  weekdays_ = days;
}

WeekDays Tfm_set::ChosenDays() const {
  if (rb_workdays.Checked()) return Workdays;
  if (rb_weekdays.Checked()) return weekdays_;
  return AllWeekDays;
}

// The button's caption, and its name to the keyboard and screen readers.
void Tfm_set::ShowButton(std::u16string_view caption) {
  btn_set.SetCaption(WithoutAccessKey(caption));
  btn_set.SetFocusName(std::u16string(caption));
}

void Tfm_set::ImgTitle1MouseMove(TShiftState shift, int, int) {
  DragWithMouse(shift);
}

void Tfm_set::imgbutton3Click() {
  Close();
}

// The change is stored first, before the window shows or hides anything
// (a caption repainted, a name told to screen readers): a program ended
// right after the click keeps it. A store that fails is reported once the
// window shows what became of the task, armed or cancelled all the same.
void Tfm_set::btn_setClick() {
  if (EditedArmed()) {
    const NotStored notStored =
        board_ ? board_->TurnOn(name_, false) : scheduler_.CancelTask(CancelFrom::SettingsWindow);
    ShowButton(T().startButton);
    if (!notStored.empty()) ShowWarning(notStored);
    return;
  }
  // A program's end needs a program, and a window's close a window: the
  // list is opened to choose one.
  const std::pair<const TRadioButton*, TComboBox*> lists[] = {{&rb_program, &cb_program}, {&rb_window, &cb_window}};
  for (const auto& [choice, list] : lists) {
    if (choice->Checked() && list->ItemIndex() < 0) {
      SendMessageW(list->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
      return;
    }
  }
  if (board_) return StartNamed();
  const NotStored notStored = scheduler_.StartTask(Choice());
  ShowButton(T().cancelButton);
  Close();
  if (!notStored.empty()) {
    Hide();  // the word is of the task started, not of this window
    ShowWarning(notStored);
  }
}

TriggerKind Tfm_set::ChosenTrigger() const {
  const auto buttons = MomentButtons();
  for (const TriggerKindRow& kind : TriggerKinds) {
    if (buttons[static_cast<std::size_t>(kind.kind)]->Checked()) return kind.kind;
  }
  return TriggerKind::Minutes;
}

Task Tfm_set::Choice() const {
  Task choice{
      .trigger = ChosenTrigger(),
      .clockTime = ed_time.Value(),
      .minutes = rb_idle.Checked() ? ed_idle.Value() : rb_quiet.Checked() ? ed_quiet.Value() : ed_minuter.Value(),
      .action = actShutdown,
      .days = rb_today.Checked() ? WeekDays{0} : ChosenDays(),
  };
  if (TriggerKindOf(choice.trigger).takes == TriggerTakes::Program) choice.program = ChosenProgram();
  if (TriggerKindOf(choice.trigger).takes == TriggerTakes::Window) choice.window = ChosenWindow();
  const auto buttons = ActionButtons();
  for (const TaskAction& action : TaskActions) {
    if (buttons[action.code]->Checked()) choice.action = action.code;
  }
  return choice;
}

// A name that cannot be taken is said, and the window stays as it was.
void Tfm_set::StartNamed() {
  const std::u16string name = ed_name->Text();
  const NamedSave saved = SaveNamedTask(*board_, name_, name, Choice());
  if (saved.outcome != NamedSave::Started) {
    ShowWarning(std::u16string(RefusalText(saved.outcome)));
    if (ed_name->HandleAllocated()) {
      SetFocus(ed_name->Handle());
      ed_name->SelectAll();
    }
    return;
  }
  if (name_.empty() || !SameTaskName(name_, name)) name_ = name;
  ShowButton(T().cancelButton);
  Close();
  if (!saved.notStored.empty()) {
    Hide();
    ShowWarning(saved.notStored);
  }
}
