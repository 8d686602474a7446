#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "AccessibleItems.h"
#include "Forms.h"
#include "Label.h"
#include "TaskHost.h"
#include "ug_ImgButton.h"
#include "ug_imgPanel.h"

// The warning window. Some minutes before an action that warns (any but the
// display turned off), a small skinned card at the corner of the work area
// by the notification area says what is coming, counts the time down and
// offers the tray menu's answers: "推迟 10 分钟", "推迟 1 小时",
// "停止任务". It stays on top and comes without taking the focus, with the
// system's warning sound;
// screen readers hear of it as an alert. Its close button hides it for this
// moment only. It is a view of the task: it goes once the moment is
// postponed, the task stopped or the action carried out.
class Tfm_warn : public TForm, private TaskViewer {
 public:
  Tfm_warn(TComponent* owner, TaskHost& host);
  ~Tfm_warn() override;

  TImgPanel& ImgPanel1;
  TLabel& lb_title;
  Timgbutton& btn_close;
  TLabel& lb_text;
  TLabel& lb_note;
  TLabel& lb_lefttime;
  Timgbutton& btn_postpone10;
  Timgbutton& btn_postpone60;
  Timgbutton& btn_stop;

  // Alt+F4, or any other WM_CLOSE, hides it for this moment as its close
  // button does.
  void Close() override;

 protected:
  // At the corner of the work area by the notification area.
  POINT FirstPlace() const override;
  void CreateParams(TCreateParams& params) override;
  int ShowCommand() const override { return SW_SHOWNOACTIVATE; }
  bool ShowsTaskbarButton() const override { return false; }

 private:
  void BuildLayout();
  void BuildKeyboard();
  // Its part of what the task shows: the warning, when it changed.
  void ShowTask(const TaskView& view) override;
  void ShowWarning(const Warning& warning);
  void EndWarning();
  void Appear();
  void ShowButtons(const Warning& warning);
  std::vector<AccessibleItem> AccessibleTexts() const;
  void btn_closeClick();

  TaskHost& host_;
  std::optional<Warning> shown_;  // the warning as last given
  bool dismissed_ = false;  // closed by the user until this warning ends
  std::unique_ptr<AccessibleItems> accessible_;
};
