/*
 * Shows the tasks, or their history in the same place, and passes what the user does to the
 * TaskHost or the settings callbacks. Rows come from the host's board into rows_, and the list
 * control's index points into that copy. ShowTasks fetches them anew each second while the window
 * is visible and after each change, and finds the chosen task again by name, since its row may
 * have moved. historyShown_ decides which list is refreshed and whether the task buttons and keys
 * do anything.
 */
#include "Sundrevel_list.h"

#include "HistoryTexts.h"
#include "Layout.h"
#include "Resources.h"
#include "TaskList.h"
#include "Texts.h"

namespace {

const Texts& T() {
  return CurrentTexts();
}

// In pixels of a 96-DPI screen: the settings window's bars, with the list
// and its buttons on the body between them.
constexpr int FormWidth = 560, BarHeight = 41;
// The list is 560 - 2 * 16 = 528 wide; the columns of either list add up to 498, which leaves 30
// for the edges and the scroll bar.
constexpr int ListLeft = 16, ListTop = 14, ListWidth = FormWidth - 2 * ListLeft, ListHeight = 190;
constexpr int ButtonTop = ListTop + ListHeight + 12, ButtonWidth = 96, ButtonHeight = 22, ButtonGap = 8;
constexpr int BodyHeight = ButtonTop + ButtonHeight + 14;
// From the top: the buttons start at 14 + 190 + 12 = 216 in the body, which is 216 + 22 + 14 = 252
// high, so the form is 41 + 252 + 41 = 334.
constexpr int FormHeight = BarHeight + BodyHeight + BarHeight;
// Name, moment, days, action, time left, on: within the list's width, its
// edges and a scroll bar.
constexpr int ColumnWidths[TaskListColumnCount] = {112, 96, 92, 84, 70, 44};
// When, task, action, what became of it.
constexpr int HistoryColumnWidths[] = {112, 96, 84, 206};

}  // namespace

Tfm_list::Tfm_list(TComponent* owner, TaskHost& host)
    : TForm(owner),
      ImgTitle1(Make<TImgTitle>()),
      imgbutton3(Make<Timgbutton>()),
      ImgPanel1(Make<TImgPanel>()),
      lv_tasks(Make<TListView>()),
      lv_history(Make<TListView>()),
      btn_new(Make<Timgbutton>()),
      btn_edit(Make<Timgbutton>()),
      btn_delete(Make<Timgbutton>()),
      btn_onoff(Make<Timgbutton>()),
      btn_history(Make<Timgbutton>()),
      ImgPanel2(Make<TImgPanel>()),
      btn_close(Make<Timgbutton>()),
      Timer1(Make<TTimer>()),
      host_(host) {
  // Off until VisibleChanged sees the window shown: a hidden list asks the board for nothing.
  Timer1.SetEnabled(false);
  BuildLayout();
  Guarded([this] { SetRoundedOutline({Scaled(2), Scaled(1), Width(), Height()}, Scaled(5), true); });
}

// The controls are placed in the order of the layout: it is their painting
// and tab order.
void Tfm_list::BuildLayout() {
  SetCaption(std::u16string(T().listTitle));
  SetBounds(0, 0, Scaled(FormWidth), Scaled(FormHeight));

  Place(ImgTitle1, *this, 0, 0, FormWidth, BarHeight);
  ImgTitle1.SetAlign(alTop);
  // The same all along but for its edges: scaled, it shows no seams.
  ImgTitle1.SetPicture(PngFromResource(L"SETTINGS_TITLE").get());
  ImgTitle1.SetCaption(std::u16string(T().listTitle));
  Place(imgbutton3, ImgTitle1, FormWidth - 38, 10, 25, 25);
  imgbutton3.SetPicture(PngFromResource(L"SETTINGS_CLOSE_BUTTON").get());

  Place(ImgPanel1, *this, 0, BarHeight, FormWidth, BodyHeight);
  ImgPanel1.SetDrawStyle(DSStretch);
  ImgPanel1.SetPicture(PngFromResource(L"SETTINGS_BODY").get());
  BuildList();
  BuildButtons();

  Place(ImgPanel2, *this, 0, FormHeight - BarHeight, FormWidth, BarHeight);
  ImgPanel2.SetAlign(alBottom);
  ImgPanel2.SetDrawStyle(DSStretch);
  ImgPanel2.SetPicture(PngFromResource(L"SETTINGS_BOTTOM_BAR").get());
  // Aligned last, once both bars have their edges: the body takes the room between them.
  ImgPanel1.SetAlign(alClient);
  Place(btn_close, ImgPanel2, (FormWidth - ButtonWidth) / 2, 2, ButtonWidth, ButtonHeight);
  btn_close.SetPicture(PngFromResource(L"SETTINGS_START_BUTTON").get());
  btn_close.SetCaption(WithoutAccessKey(T().closeListButton));
  btn_close.SetShowCaption(true);
  btn_close.MakeFocusable(std::u16string(T().closeListButton), false);
  imgbutton3.MakeFocusable(std::u16string(T().closeButton), true, &ImgPanel2);

  btn_close.OnClick = [this] { Close(); };
  imgbutton3.OnClick = [this] { Close(); };
  OnEnter = [this] { EditClick(); };
  OnEscape = [this] { Close(); };
  ImgTitle1.OnMouseMove = [this](TShiftState shift, int, int) { DragWithMouse(shift); };
  ImgPanel1.OnMouseMove = [this](TShiftState shift, int, int) { DragWithMouse(shift); };

  Timer1.SetInterval(1000);
  Timer1.OnTimer = [this] { historyShown_ ? ShowHistory() : ShowTasks(); };
}

void Tfm_list::BuildList() {
  Place(lv_tasks, ImgPanel1, ListLeft, ListTop, ListWidth, ListHeight);
  std::vector<TListView::Column> columns;
  for (std::size_t column = 0; column < TaskListColumnCount; ++column) {
    columns.push_back({std::u16string(T().listColumns[column]), Scaled(ColumnWidths[column])});
  }
  lv_tasks.SetColumns(std::move(columns));
  // With no row selected, chosen_ keeps the last name, so that ShowTasks can still find that task
  // when it fills the list again.
  lv_tasks.OnSelect = [this] {
    if (const auto row = Chosen()) chosen_ = row->name;
    ShowButtons();
  };
  lv_tasks.OnActivate = [this] { EditClick(); };
  lv_tasks.OnKey = [this](WORD key) { return ListKey(key); };

  Place(lv_history, ImgPanel1, ListLeft, ListTop, ListWidth, ListHeight);
  std::vector<TListView::Column> historyColumns;
  for (std::size_t column = 0; column < std::size(HistoryColumnWidths); ++column) {
    historyColumns.push_back({std::u16string(T().historyColumns[column]), Scaled(HistoryColumnWidths[column])});
  }
  lv_history.SetColumns(std::move(historyColumns));
  lv_history.SetVisible(false);
}

// Under the list, left to right: what can be done with a task.
void Tfm_list::BuildButtons() {
  const auto picture = PngFromResource(L"SETTINGS_START_BUTTON");
  const struct {
    Timgbutton& button;
    std::u16string_view caption;
    void (Tfm_list::*click)();
  } buttons[] = {
      {btn_new, T().newButton, &Tfm_list::NewClick},
      {btn_edit, T().editButton, &Tfm_list::EditClick},
      {btn_delete, T().deleteButton, &Tfm_list::DeleteClick},
      {btn_onoff, T().onOffButton, &Tfm_list::OnOffClick},
  };
  // The four buttons start at 16, 120, 224 and 328 and end at 424; the history button starts at 16
  // + 528 - 96 = 448, so a gap of 24 sets it apart. A fifth button in this row would run into it.
  int left = ListLeft;
  for (const auto& item : buttons) {
    Place(item.button, ImgPanel1, left, ButtonTop, ButtonWidth, ButtonHeight);
    item.button.SetPicture(picture.get());
    item.button.SetCaption(WithoutAccessKey(item.caption));
    item.button.SetShowCaption(true);
    item.button.MakeFocusable(std::u16string(item.caption), false);
    // The member pointer is copied into the handler: the table is local and gone by the time a
    // button is clicked.
    item.button.OnClick = [this, click = item.click] { (this->*click)(); };
    left += ButtonWidth + ButtonGap;
  }
  // At the far right: it changes what the list shows, not a task.
  Place(btn_history, ImgPanel1, ListLeft + ListWidth - ButtonWidth, ButtonTop, ButtonWidth, ButtonHeight);
  btn_history.SetPicture(picture.get());
  btn_history.SetShowCaption(true);
  btn_history.SetCaption(WithoutAccessKey(T().historyButton));
  btn_history.MakeFocusable(std::u16string(T().historyButton), false);
  btn_history.OnClick = [this] { HistoryClick(); };
}

void Tfm_list::HistoryClick() {
  // Turned over before anything else, since ShowHistory and ShowTasks end in ShowButtons, which
  // reads it. The button's caption names the view that the next press leads to.
  historyShown_ = !historyShown_;
  const std::u16string_view caption = historyShown_ ? T().tasksButton : T().historyButton;
  btn_history.SetCaption(WithoutAccessKey(caption));
  btn_history.MakeFocusable(std::u16string(caption), false);
  lv_history.SetVisible(historyShown_);
  lv_tasks.SetVisible(!historyShown_);
  historyShown_ ? ShowHistory() : ShowTasks();
  TListView& shown = historyShown_ ? lv_history : lv_tasks;
  // The list just hidden may have had the keyboard, so the one now shown takes it, provided that
  // its window exists.
  if (shown.HandleAllocated()) SetFocus(shown.Handle());
}

void Tfm_list::ShowHistory() {
  const std::vector<HistoryEntry>& entries = host_.History().Entries();
  std::vector<TListView::Cells> cells;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    const auto shown = HistoryCells(*entry);
    cells.emplace_back(shown.begin(), shown.end());
  }
  lv_history.SetRows(std::move(cells));
  ShowButtons();
}

POINT Tfm_list::FirstPlace() const {
  const TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main) return TForm::FirstPlace();
  // At 96 DPI, a main window 323 wide at left 400 puts this one, 560 wide, at 400 + (323 - 560) /
  // 2 = 282. The offset is negative when this window is the larger, hence the check against the
  // desktop.
  return KeptOnDesktop({main->Left() + (main->Width() - Width()) / 2,
                        main->Top() + (main->Height() - Height()) / 2});
}

// The first row is chosen when none was, so that the keys have a task.
void Tfm_list::FormShow() {
  ShowTasks();
  if (lv_tasks.ItemIndex() < 0 && !rows_.empty()) lv_tasks.SetItemIndex(0);
}

void Tfm_list::VisibleChanged() {
  TForm::VisibleChanged();
  Timer1.SetEnabled(Visible());
  if (Visible() && lv_tasks.HandleAllocated()) SetFocus(lv_tasks.Handle());
}

void Tfm_list::ShowTasks() {
  // Read before SetRows replaces the rows: it is the fallback when the chosen name is no longer
  // there.
  const int wasChosen = lv_tasks.ItemIndex();
  rows_ = host_.Board().Rows();
  std::vector<TListView::Cells> cells;
  for (const TaskBoard::Row& row : rows_) {
    const TaskListCells shown = CellsOf(row);
    cells.emplace_back(shown.begin(), shown.end());
  }
  lv_tasks.SetRows(std::move(cells));
  int chosen = -1;
  if (const TaskBoard::Row* row = chosen_ ? FindRow(rows_, *chosen_) : nullptr) {
    // The subtraction gives an index only because FindRow points into rows_ itself, not at a copy.
    chosen = static_cast<int>(row - rows_.data());
  } else if (wasChosen >= 0 && !rows_.empty()) {
    // The same position, or the new last row: with the last of three rows gone, min(2, 2 - 1)
    // chooses row 1. An empty list leaves -1, no choice.
    chosen = std::min(wasChosen, static_cast<int>(rows_.size()) - 1);
  }
  if (chosen != lv_tasks.ItemIndex()) lv_tasks.SetItemIndex(chosen);
  // The row that took the place becomes the chosen task, which later refreshes follow by name.
  if (const auto row = Chosen()) chosen_ = row->name;
  ShowButtons();
}

// The unnamed task cannot be turned off and kept: it is stopped, deleted.
void Tfm_list::ShowButtons() {
  // In the history no task counts as chosen, which turns off all the task buttons at once. An
  // administrator's task is listed, but cannot be edited, deleted or switched here.
  const auto row = historyShown_ ? std::nullopt : Chosen();
  btn_new.SetEnabled(!historyShown_);
  const bool users = row && !row->administrators;
  btn_edit.SetEnabled(users);
  btn_delete.SetEnabled(users);
  btn_onoff.SetEnabled(users && !row->name.empty());
}

std::optional<TaskBoard::Row> Tfm_list::Chosen() const {
  const int index = lv_tasks.ItemIndex();
  // The index is the control's and rows_ is ours; ShowTasks replaces rows_ first, so for a moment
  // the index may lie past its end. The row is returned as a copy, which stays good when rows_ is
  // replaced while a caller still uses it.
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return std::nullopt;
  return rows_[static_cast<std::size_t>(index)];
}

// True for a key that is taken, even where the click then does nothing, as Space on the unnamed
// task. Enter is not handled here: it comes through OnActivate or the form's OnEnter.
bool Tfm_list::ListKey(WORD key) {
  if (historyShown_) return false;
  if (key == VK_DELETE) {
    DeleteClick();
    return true;
  }
  if (key == VK_SPACE) {
    OnOffClick();
    return true;
  }
  return false;
}

void Tfm_list::NewClick() {
  if (EditNamed) EditNamed(u"");
  BackFromSettings();
}

void Tfm_list::EditClick() {
  // Enter and a row's activation get here without the button, so the conditions that grey it are
  // tested again.
  if (historyShown_) return;
  const auto row = Chosen();
  if (!row || row->administrators) return;
  if (row->name.empty()) {
    if (EditUnnamed) EditUnnamed();
  } else if (EditNamed) {
    EditNamed(row->name);
  }
  // The program's callbacks show the settings window modally, so this runs once it has closed and
  // the rows show what was changed there.
  BackFromSettings();
}

// The settings window gives the keyboard back to the main window as it
// hides; opened from here, it comes back here.
void Tfm_list::BackFromSettings() {
  ShowTasks();
  // The list may have been hidden in the meantime; it is then not brought forward.
  if (!Visible()) return;
  BringToFront();
  if (lv_tasks.HandleAllocated()) SetFocus(lv_tasks.Handle());
}

// No question asked, as the main window's stop asks none: a named task is
// forgotten, the unnamed one stopped.
void Tfm_list::DeleteClick() {
  const auto row = Chosen();
  if (!row || row->administrators) return;
  // Forgotten before the removal, so that ShowTasks goes by position: with the middle of three
  // rows deleted, index 1 stays and names the task that followed.
  chosen_.reset();
  host_.Remove(row->name);
  ShowTasks();
}

void Tfm_list::OnOffClick() {
  const auto row = Chosen();
  if (!row || row->name.empty() || row->administrators) return;
  // Asks for the opposite of the state as last shown in rows_, not as the board has it at this
  // moment.
  host_.TurnOn(row->name, !row->on);
  ShowTasks();
}
