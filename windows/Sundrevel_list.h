#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Forms.h"
#include "ListView.h"
#include "TaskHost.h"
#include "Timer.h"
#include "ug_ImgButton.h"
#include "ug_imgPanel.h"
#include "ug_imgTitle.h"

// The list of every task ("全部任务"): the unnamed task while it is armed,
// and each named one, a row each with its moment, days, action, time left
// and whether it is on. Its buttons make a task, edit, delete or turn the
// chosen one off and on; Enter edits, Delete deletes, Space turns off and
// on, Esc closes. While it shows it follows the tasks every second; hidden,
// it costs nothing.
class Tfm_list : public TForm {
 public:
  Tfm_list(TComponent* owner, TaskHost& host);

  // The settings window for the unnamed task, or for the named task of
  // that name (empty: a new one); the program sets them.
  std::function<void()> EditUnnamed;
  std::function<void(std::u16string name)> EditNamed;

  TImgTitle& ImgTitle1;
  Timgbutton& imgbutton3;  // the title's close button
  TImgPanel& ImgPanel1;
  TListView& lv_tasks;
  TListView& lv_history;  // in the tasks' place, while the history is shown
  Timgbutton& btn_new;
  Timgbutton& btn_edit;
  Timgbutton& btn_delete;
  Timgbutton& btn_onoff;
  Timgbutton& btn_history;
  TImgPanel& ImgPanel2;
  Timgbutton& btn_close;
  TTimer& Timer1;

 protected:
  void FormShow() override;
  void VisibleChanged() override;
  // Centred over the main window the first time.
  POINT FirstPlace() const override;

 private:
  void BuildLayout();
  void BuildList();
  void BuildButtons();
  // The rows as the tasks stand, the chosen task still chosen (or the row
  // that took its place), and the buttons for it.
  void ShowTasks();
  void ShowButtons();
  // The history, newest first, in the list's place; the tasks again.
  void HistoryClick();
  void ShowHistory();
  // The chosen task's row; none when no row is chosen.
  std::optional<TaskBoard::Row> Chosen() const;
  bool ListKey(WORD key);
  void NewClick();
  void EditClick();
  void DeleteClick();
  void OnOffClick();
  void BackFromSettings();

  TaskHost& host_;
  std::vector<TaskBoard::Row> rows_;  // as shown
  std::optional<std::u16string> chosen_;  // the chosen task's name, as last chosen
  bool historyShown_ = false;
};
