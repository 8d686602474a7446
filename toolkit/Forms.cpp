#include "Forms.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ErrorReport.h"
#include "ExecutableName.h"
#include "MessageFilter.h"
#include "WideText.h"

TApplication* Application = nullptr;

namespace {

constexpr DWORD ApplicationWindowStyle = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT TaskbarButtonMessage = WM_APP + 1;

}  // namespace

TApplication::TApplication()
    : TComponent(nullptr),
      title_(ApplicationTitle()),
      window_([this](TMessage& message) { return WndProc(message); }, ApplicationWindowStyle,
              Wide(title_).c_str()) {
  Application = this;
  // A window of no size in the middle of the screen, as its button needs it
  // to exist, not to be seen.
  SetWindowPos(Handle(), nullptr, GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2,
               0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  // Another copy may have other rights than this one (an elevated prompt's):
  // it still finds this one and asks it to come forward or to end.
  for (const UINT fromAnotherCopy : {RunningCopyMessage(), ShowMainFormMessage(), EndIfIdleMessage()}) {
    LetMessageThrough(Handle(), fromAnotherCopy);
  }
}

TApplication::~TApplication() {
  DestroyComponents();  // the forms first, while the application window is there
  if (Application == this) Application = nullptr;
}

namespace {

// Tab, the arrow keys and the like move among the controls of a form.
void Dispatch(MSG& message) {
  const HWND form = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (form && IsDialogMessageW(form, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

void TApplication::AfterFirstPaint(std::function<void()> work) {
  if (running_) {
    TForm::Guarded(work);
  } else {
    afterFirstPaint_.push_back(std::move(work));
  }
}

void TApplication::Run() {
  if (mainForm_ && ShowMainForm) {
    mainForm_->Show();
    RedrawWindow(mainForm_->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  running_ = true;
  for (const auto& work : std::exchange(afterFirstPaint_, {})) TForm::Guarded(work);
  RunUntil([] { return false; });
}

void TApplication::RunUntil(const std::function<bool()>& done) {
  MSG message;
  while (!terminated_ && !done()) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      terminated_ = true;
      PostQuitMessage(0);  // for an outer loop
      return;
    }
    Dispatch(message);
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

void TApplication::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      terminated_ = true;
      PostQuitMessage(static_cast<int>(message.wParam));  // for the loop that waits on it
      return;
    }
    Dispatch(message);
  }
}

void TApplication::ShowTaskbarButton() {
  SetTaskbarButton(true);
}

void TApplication::HideTaskbarButton() {
  SetTaskbarButton(false);
}

void TApplication::SetTaskbarButton(bool shown) {
  taskbarButton_ = shown;
  if (!taskbarButtonPending_) {
    taskbarButtonPending_ = PostMessageW(Handle(), TaskbarButtonMessage, 0, 0) != FALSE;
  }
}

UINT TApplication::ShowMainFormMessage() {
  static const UINT message = RegisterWindowMessageW(L"Sundrevel.ShowMainForm");
  return message;
}

UINT TApplication::RunningCopyMessage() {
  static const UINT message = RegisterWindowMessageW(L"Sundrevel.RunningCopy");
  return message;
}

UINT TApplication::EndIfIdleMessage() {
  static const UINT message = RegisterWindowMessageW(L"Sundrevel.EndIfIdle");
  return message;
}

bool TApplication::WndProc(TMessage& message) {
  if (message.Msg == EndIfIdleMessage()) {
    if (mainForm_) mainForm_->CloseIfIdle();
    return true;
  }
  if (message.Msg == ShowMainFormMessage()) {
    if (mainForm_) {
      mainForm_->Show();
      mainForm_->BringToFront();
    }
    return true;
  }
  if (message.Msg == RunningCopyMessage()) {
    message.Result = mainForm_ ? RunningAnswer : 0;
    return true;
  }
  switch (message.Msg) {
    case TaskbarButtonMessage:
      taskbarButtonPending_ = false;
      ShowWindow(Handle(), taskbarButton_ ? SW_SHOWNOACTIVATE : SW_HIDE);
      return true;
    case WM_QUERYENDSESSION:
      message.Result = TRUE;
      return true;
    case WM_ENDSESSION:
      if (message.WParam) {
        try {
          if (OnEndSession) OnEndSession();
        } catch (...) {
          LogCurrentException();
        }
        if (EndProcess) EndProcess();
      }
      return true;
    case WM_CLOSE:
      if (mainForm_) mainForm_->Close();
      return true;
    case WM_COPYDATA:
      return OnCopyData && OnCopyData(message);
  }
  return false;
}

TForm::TForm(TComponent* owner) : TCustomControl(owner) {
  SetVisible(false);
}

void TForm::Show() {
  Handle();
  SetVisible(true);
  BringToFront();
}

void TForm::Hide() {
  SetVisible(false);
}

namespace {

struct WindowSearch {
  HWND except;
  std::vector<HWND> found;
};

// Windows calls this: nothing may be thrown through it.
BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM data) noexcept {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  try {
    if (window != search.except && IsWindowVisible(window) && IsWindowEnabled(window)) {
      search.found.push_back(window);
    }
    return TRUE;
  } catch (...) {
    return FALSE;  // out of memory: the windows found so far are disabled
  }
}

// The program's visible, enabled top-level windows other than `except`.
std::vector<HWND> OtherWindows(HWND except) {
  WindowSearch search{except, {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

void TForm::ShowModal() {
  const std::vector<HWND> disabled = OtherWindows(Handle());
  for (const HWND window : disabled) EnableWindow(window, FALSE);
  modal_ = true;
  closing_ = false;
  struct Restore {
    TForm& form;
    const std::vector<HWND>& windows;
    ~Restore() {
      for (const HWND window : windows) {
        if (IsWindow(window)) EnableWindow(window, TRUE);
      }
      form.modal_ = false;
      form.Hide();
    }
  } restore{*this, disabled};
  Show();
  if (Application) Application->RunUntil([this] { return closing_ || !Visible(); });
}

void TForm::Close() {
  if (modal_) {
    closing_ = true;
  } else if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

void TForm::BringToFront() {
  if (HandleAllocated()) SetForegroundWindow(Handle());
}

void TForm::SetRoundedOutline(RECT inside, int corner, bool redraw) {
  const HRGN outline = CreateRoundRectRgn(inside.left, inside.top, inside.right, inside.bottom, corner, corner);
  // Taken, the region belongs to the system.
  if (outline && !SetWindowRgn(Handle(), outline, redraw)) DeleteObject(outline);
}

void TForm::DragWithMouse(TShiftState shift) {
  // SC_MOVE | HTCAPTION, as when a caption is dragged. (SC_MOVE + 1 does the
  // same on Windows but nothing under Wine.)
  constexpr WPARAM MoveWithMouse = SC_MOVE | HTCAPTION;
  if (shift != ssLeft) return;
  ReleaseCapture();
  SendMessageW(Handle(), WM_SYSCOMMAND, MoveWithMouse, 0);
}

void TForm::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    HandleCurrentException();
  }
}

POINT TForm::FirstPlace() const {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  return KeptOnDesktop({left + (width - Width()) / 2, top + (height - Height()) / 2});
}

POINT TForm::KeptOnDesktop(POINT place) {
  return {std::max<LONG>(place.x, GetSystemMetrics(SM_XVIRTUALSCREEN)),
          std::max<LONG>(place.y, GetSystemMetrics(SM_YVIRTUALSCREEN))};
}

void TForm::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (Visible() ? WS_VISIBLE : 0);
  params.parent = Application ? Application->Handle() : nullptr;  // the owner
}

void TForm::VisibleChanged() {
  if (Visible()) {
    if (!placed_) {
      placed_ = true;
      const POINT place = FirstPlace();
      SetBounds(place.x, place.y, Width(), Height());
    }
    if (Application && ShowsTaskbarButton()) Application->ShowTaskbarButton();
    Guarded([this] { FormShow(); });
  }
  const bool wasActive = !Visible() && HandleAllocated() && GetActiveWindow() == Handle();
  TCustomControl::VisibleChanged();
  // The keyboard goes back to the main window, not to the hidden owner.
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (wasActive && main && main != this && main->Visible()) SetForegroundWindow(main->Handle());
}

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_CLOSE:
      Close();
      return;
    case WM_QUERYENDSESSION:
      message.Result = TRUE;
      return;
    case WM_ACTIVATE:
      if (LOWORD(message.WParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        lastFocus_ = IsChild(Handle(), focus) ? focus : nullptr;
      } else if (lastFocus_ && IsChild(Handle(), lastFocus_) && IsWindowVisible(lastFocus_) &&
                 IsWindowEnabled(lastFocus_)) {
        SetFocus(lastFocus_);
        return;
      }
      break;
    case WM_COMMAND:
      if (message.LParam == 0 && (LOWORD(message.WParam) == IDOK || LOWORD(message.WParam) == IDCANCEL)) {
        DialogKey(LOWORD(message.WParam) == IDOK);
        return;
      }
      // Enter on the default button: the dialog manager tells the form,
      // whoever holds the button; it goes to the button's own parent.
      if (const auto button = reinterpret_cast<HWND>(message.LParam);
          button && GetParent(button) != Handle() && IsChild(Handle(), button)) {
        message.Result = SendMessageW(GetParent(button), WM_COMMAND, message.WParam, message.LParam);
        return;
      }
      break;
  }
  TCustomControl::WndProc(message);
}

void TForm::DialogKey(bool enter) {
  if (!enter) {
    if (OnEscape) Guarded(OnEscape);
    return;
  }
  const HWND focus = GetFocus();
  if (focus && IsChild(Handle(), focus) &&
      (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    // As the dialog manager presses a button: a click of the mouse would
    // miss a button of no size standing in for a painted one.
    SendMessageW(GetParent(focus), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                 reinterpret_cast<LPARAM>(focus));
  } else if (OnEnter) {
    Guarded(OnEnter);
  }
}
