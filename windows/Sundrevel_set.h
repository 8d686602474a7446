#pragma once

#include <array>

#include "CheckBox.h"
#include "ComboBox.h"
#include "DateTimePicker.h"
#include "Edit.h"
#include "Forms.h"
#include "Label.h"
#include "RadioButton.h"
#include "SpinEdit.h"
#include "TaskBoard.h"
#include "TaskScheduler.h"
#include "TriggerKinds.h"
#include "ug_ImgButton.h"
#include "ug_imgPanel.h"
#include "ug_imgTitle.h"
#include "WinProcesses.h"
#include "WinWindows.h"

// The task settings window: today, every day, workdays or chosen days of
// the week; what brings the moment, a row for each kind of trigger; and
// the action. Its button starts a task from these choices
// and closes, or cancels the armed task and stays open.
//
// One window sets the unnamed task; another, with a row for the name above
// the groups, the named tasks on the board, one at a time. A named task's
// cancel turns it off, kept to be turned on again; a new name renames it.
class Tfm_set : public TForm {
 public:
  // For the unnamed task.
  Tfm_set(TComponent* owner, TaskScheduler& scheduler, const Clock& clock);
  // For the named tasks: EditNamed says which.
  Tfm_set(TComponent* owner, TaskBoard& board, const Clock& clock);

  // The named task that the window sets from its next showing on; empty:
  // a new one.
  void EditNamed(std::u16string name);

  TImgTitle& ImgTitle1;
  TImgPanel& ImgPanel1;
  TImgPanel& ImgPanel2;
  TImgPanel& ImgPanel3;
  TImgPanel& ImgPanel4;
  TImgPanel& ImgPanel5;
  TRadioButton& rb_today;
  TRadioButton& rb_everyday;
  TRadioButton& rb_workdays;
  TRadioButton& rb_weekdays;
  // Monday to Sunday; they can be changed under rb_weekdays, and show the
  // days of the other choices.
  std::array<TCheckBox*, 7> cb_days;
  TRadioButton& rb_settime;
  TDateTimePicker& ed_time;
  TRadioButton& rb_addtime;
  TSpinEdit& ed_minuter;
  TRadioButton& rb_idle;
  TSpinEdit& ed_idle;
  TRadioButton& rb_quiet;  // says the network alone where the processor cannot be judged
  TSpinEdit& ed_quiet;
  TRadioButton& rb_program;
  TComboBox& cb_program;  // the programs running with windows, as at the last showing
  TRadioButton& rb_window;
  TComboBox& cb_window;  // the open windows' titles, as at the last showing
  TRadioButton& rb_shutdown;
  TRadioButton& rb_sleep;
  TRadioButton& rb_reboot;
  TRadioButton& rb_Monitor;
  TRadioButton& rb_hibernate;  // disabled where hibernation is turned off
  TRadioButton& rb_logoff;
  TRadioButton& rb_lock;
  Timgbutton& btn_set;
  Timgbutton& imgbutton3;
  // Under the button, while an administrator's locked task is armed.
  TLabel& lb_locked;
  // The title with the task's name, and the name's row: in the window for
  // named tasks only.
  TLabel* lb_title = nullptr;
  TLabel* lb_name = nullptr;
  TEdit* ed_name = nullptr;

 protected:
  void FormShow() override;
  // Centred over the main window the first time.
  POINT FirstPlace() const override;

 private:
  Tfm_set(TComponent* owner, TaskScheduler& scheduler, TaskBoard* board, const Clock& clock);
  void BuildLayout();
  void BuildNameRow();
  // The task the window sets as it stands: the unnamed task's record, or
  // the named task's; none for a new one, or one gone meanwhile.
  const TShutData* Edited() const;
  bool EditedArmed() const;
  // The named task's name, or that it is new, in the title.
  void ShowTitle();
  // The choices of a window opened afresh, for a new named task.
  void ShowDefaults();
  void StartNamed();
  void BuildDayGroup();
  void BuildMomentGroup();
  void BuildActionGroup();
  void FormCreate();
  void ImgTitle1MouseMove(TShiftState shift, int x, int y);
  void imgbutton3Click();
  void btn_setClick();
  void DayClick(int day);
  // The day boxes as the repeat choice says, editable under rb_weekdays.
  void ShowDays();
  void ShowButton(std::u16string_view caption);
  // Nothing can be changed while an administrator's locked task is armed.
  void ShowLocked(bool locked);
  void ShowRepeat(bool everyDay, WeekDays days);
  // The programs running now, with the awaited one chosen.
  void ShowMoment(const Task& task);
  void ListPrograms(const std::optional<AwaitedProgram>& awaited);
  AwaitedProgram ChosenProgram() const;
  // The open windows' titles, with the awaited one chosen.
  void ListWindows(const std::optional<std::u16string>& awaited);
  std::u16string ChosenWindow() const;
  WeekDays ChosenDays() const;
  TriggerKind ChosenTrigger() const;
  Task Choice() const;
  // The moment group's choices and what each takes, by trigger kind.
  std::array<TRadioButton*, TriggerKindCount> MomentButtons() const;
  std::array<TControl*, TriggerKindCount> MomentEditors() const;
  // The action group's buttons, by action code.
  std::array<TRadioButton*, ActionCount> ActionButtons() const;

  TaskScheduler& scheduler_;  // the unnamed task's: its policy, and what the computer can do
  TaskBoard* const board_;    // the window for named tasks: their board
  const int nameRow_;         // the name row's height at 96 DPI, or 0
  std::u16string name_;       // the named task set; empty: a new one
  const Clock& clock_;
  WeekDays weekdays_ = Workdays;  // as last chosen under rb_weekdays
  std::vector<AwaitedProgram> programs_;  // cb_program's items
  std::vector<std::u16string> windowTitles_;  // cb_window's items
};
