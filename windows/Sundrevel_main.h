#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "AccessibleItems.h"
#include "BalloonHint.h"
#include "CommandLine.h"
#include "Forms.h"
#include "Label.h"
#include "PopupMenu.h"
#include "TaskHost.h"
#include "Timer.h"
#include "TrayIcon.h"
#include "ug_ImgButton.h"
#include "ug_imgPanel.h"

// The main window: a small skinned card showing when the task is due, what
// it does and how long is left; with the tray icon, its menu and the
// one-second countdown timer. It owns the task's side of the program, and
// with it the task record, and is a view of it.
class Tfm_main : public TForm, private TaskViewer {
 public:
  explicit Tfm_main(TComponent* owner);
  ~Tfm_main() override;

  TaskHost& Host() { return *host_; }
  TaskScheduler& Scheduler() { return host_->Scheduler(); }
  const Clock& TaskClock() const { return host_->TaskClock(); }

  // Shows the settings window; the program sets it once that exists.
  std::function<void()> ShowSettings;
  // Shows the list of every task; the program sets it likewise.
  std::function<void()> ShowTaskList;

  TImgPanel& ImgPanel1;
  TLabel& Label1;
  TLabel& Label2;
  TMixedFontLabel& lb_lasttime;
  TLabel& lb_action;
  TLabel& Label3;
  TLabel& lb_lefttime;
  TImgPanel& ImgPanel2;
  Timgbutton& btn_stop;
  Timgbutton& btn_close;
  Timgbutton& btn_set;
  // Under the due time: the days of a task that repeats on chosen days,
  // or the quiet spell it waits for; hidden otherwise.
  TLabel& lb_repeat;
  TTimer& Timer1;
  TTrayIcon& TrayIcon1;
  TPopupMenu& pmenu;
  // Shows a balloon in the window when the tray never took the icon.
  TBalloonHint& NoticeHint;

  // While a locked policy's task holds, nothing the user does ends the
  // program: closing only hides the window. The end of the session does.
  void Close() override;
  // Work enough to stay: an armed task.
  void CloseIfIdle() override {
    if (!shown_.armed) TForm::CloseIfIdle();
  }

 protected:
  void FormShow() override;

 private:
  void BuildLayout();
  // The window's shape, the tray icon, the keyboard and the end of the
  // session: what a task needs to be seen and reached.
  void MakeReachable();
  void BuildTrayMenu();
  // Tab reaches the three buttons, left to right; Esc hides the window.
  void BuildKeyboard();
  // What screen readers find of the painted texts.
  std::vector<AccessibleItem> AccessibleTexts() const;
  void FitDueTime();
  void ShowNoticeHere(const TBalloon& notice);
  void FormCreate();
  void FormDestroy();
  void EndSession();
  void ImgPanel1MouseMove(TShiftState shift, int x, int y);
  void btn_closeClick();
  void btn_setClick();
  void btn_stopClick();
  void TrayIcon1DblClick();
  void N1Click();
  void N2Click();
  void N3Click();
  void N4Click();

  // What the task shows, and how it reaches this window: each part as it
  // changed since this window last showed it.
  void ShowTask(const TaskView& view) override;
  void ShowDueTime(const TaskView& view);
  void ShowAction(const TaskView& view);
  void ShowRepeat(const TaskView& view);
  void PlaceRepeat();
  void ShowTimeLeft(const TaskView& view);
  void ShowActionFailed(const TaskView& view);
  void ShowOffers(const TaskView& view);
  void ShowHint(const TaskView& view);
  void ShowNotice(const Notice& notice) override;
  void ForgetNotice() override;
  void ScheduleTick(unsigned milliseconds) override;
  void StopTimer() override;

  bool showonce = false;
  // The tray menu's items for an armed task.
  TMenuItem* stopItem_ = nullptr;
  std::vector<TMenuItem*> postponeItems_;
  TMenuItem* skipOnceItem_ = nullptr;
  TMenuItem* quitItem_ = nullptr;
  std::unique_ptr<AccessibleItems> accessible_;
  std::u16string spokenTimeLeft_;  // the time left to the minute, as last told
  TaskView shown_;  // what this window shows of the task
  unsigned showings_ = 0;  // how many values it was given

  std::unique_ptr<TaskHost> host_;
};
