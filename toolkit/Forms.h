#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "UtilityWindow.h"
#include "WinControl.h"

class TForm;

// The program: a hidden application window that carries the taskbar
// button, the forms, and the message loop.
class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  HWND Handle() const { return window_.Handle(); }
  // The executable's file name without extension.
  const std::u16string& Title() const { return title_; }

  // The first form made becomes the main form. T's constructor takes the
  // owner, then `args`.
  template <typename T, typename... Args>
  T& CreateForm(Args&&... args) {
    T& form = Make<T>(std::forward<Args>(args)...);
    if (!mainForm_) mainForm_ = &form;
    return form;
  }
  TForm* MainForm() const { return mainForm_; }

  // Whether Run shows the main form first.
  bool ShowMainForm = true;

  // Work that the main form's first paint does not wait for: Run does it
  // once it has shown and painted the main form (at once when the main
  // form starts hidden, or when Run has begun).
  void AfterFirstPaint(std::function<void()> work);

  // Shows and paints the main form, then dispatches messages until
  // Terminate.
  void Run();
  // Dispatches messages until `done` says so, or until Terminate.
  void RunUntil(const std::function<bool()>& done);
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles every message waiting in the queue, then returns.
  void ProcessMessages();

  // The application window's visibility: its taskbar button. It takes the
  // last state asked for when the queue is next looked at, so that a show
  // undone in the same handler never puts the button up for a moment.
  void ShowTaskbarButton();
  void HideTaskbarButton();

  // When Windows ends the session: OnEndSession keeps what must be kept,
  // then EndProcess ends the process at once. Nothing is destroyed, since a
  // menu, a message box or a modal form may be running on the stack, and
  // an error goes to the debugger output: a box would hold up the logoff.
  std::function<void()> OnEndSession;
  std::function<void()> EndProcess = [] { ExitProcess(0); };

  // Data that another program sends (WM_COPYDATA); true when taken.
  std::function<bool(TMessage&)> OnCopyData;

  // Another copy of the program asks this one to come forward: the main
  // form is shown and brought to the front.
  static UINT ShowMainFormMessage();
  // Another copy asks whether this is the running program: the
  // application window answers RunningAnswer once its main form exists.
  static UINT RunningCopyMessage();
  static constexpr LRESULT RunningAnswer = 0x53445256;  // "SDRV"
  // The copy that started this one for a command asks it to end unless it
  // has work: the main form's CloseIfIdle.
  static UINT EndIfIdleMessage();


 private:
  bool WndProc(TMessage& message);
  void SetTaskbarButton(bool shown);

  std::u16string title_;
  mutable UtilityWindow window_;  // made at once, in the constructor
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool running_ = false;
  bool taskbarButton_ = false;         // as last asked
  bool taskbarButtonPending_ = false;  // its message is on the way
  std::vector<std::function<void()>> afterFirstPaint_;
};

// The one application object, while it exists.
extern TApplication* Application;

// A top-level window without border or caption bar, owned by the
// application window (so it has no taskbar button of its own). It starts
// hidden; the first time it shows it goes where FirstPlace says, and after
// that it comes back where it was.
class TForm : public TCustomControl {
 public:
  explicit TForm(TComponent* owner);

  void Show();
  void Hide();
  // Shows the form until it closes, the other windows of the program
  // disabled meanwhile; their messages and timers go on. It also ends when
  // the program is told to end.
  void ShowModal();
  // A modal form ends its showing, the main form ends the program, any
  // other form hides.
  virtual void Close();
  // Closes the form unless it is on the screen or has other work.
  virtual void CloseIfIdle() {
    if (!Visible()) Close();
  }
  void BringToFront();
  // The form's outline: a rectangle of its client area with rounded
  // corners of `corner` pixels, the rest cut away.
  void SetRoundedOutline(RECT inside, int corner, bool redraw);

  // The dialog keys, which Windows hands the form as IDOK and IDCANCEL:
  // Enter presses the push button that has the focus, or else runs
  // OnEnter; Esc runs OnEscape. The control that had the focus when the
  // form lost it has it again when the form comes back.
  std::function<void()> OnEnter;
  std::function<void()> OnEscape;

  // From a mouse-move handler: with exactly the left button down (no key,
  // no other button, no pen or touch) the system moves the form with the
  // mouse until the button is let go.
  void DragWithMouse(TShiftState shift);

  // Runs an event handler as the toolkit runs them all: what it throws is
  // shown by the default error report, and the program goes on.
  static void Guarded(const std::function<void()>& handler);

 protected:
  // Each time the form is about to appear.
  virtual void FormShow() {}
  // The first showing's top-left corner: centred on the whole desktop.
  virtual POINT FirstPlace() const;
  // Never left of or above the desktop's top-left corner.
  static POINT KeptOnDesktop(POINT place);

  void CreateParams(TCreateParams& params) override;
  void VisibleChanged() override;
  void WndProc(TMessage& message) override;
  // Whether showing the form brings the program's taskbar button back.
  virtual bool ShowsTaskbarButton() const { return true; }

 private:
  void DialogKey(bool enter);

  HWND lastFocus_ = nullptr;
  bool placed_ = false;
  bool modal_ = false;
  bool closing_ = false;  // a modal showing was asked to end
};
