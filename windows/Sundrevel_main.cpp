#include "Sundrevel_main.h"

#include <shellapi.h>
#include <oleacc.h>

#include <algorithm>

#include "AsciiCase.h"
#include "ExecutableName.h"
#include "Layout.h"
#include "PerUserCopyRemoval.h"
#include "Resources.h"
#include "StartAtLogon.h"
#include "TaskMessages.h"
#include "TaskTexts.h"
#include "WideText.h"

namespace {

// Where "意见反馈" leads; a build setting.
constexpr std::u16string_view FeedbackPage = u"" SUNDREVEL_FEEDBACK_URL;

// Only a web page may be opened, never a program or a file.
bool IsWebAddress(std::u16string_view address) {
  for (const char16_t c : address) {
    if (c <= u' ' || c == u'"') return false;
  }
  const auto startsWith = [&](std::u16string_view scheme) {
    return address.size() > scheme.size() && StartsIgnoringAsciiCase(address, scheme);
  };
  return startsWith(u"http://") || startsWith(u"https://");
}

void SetPicture(TImgPanel& panel, const wchar_t* resource) {
  panel.SetPicture(PngFromResource(resource).get());
}

void SetPicture(Timgbutton& button, const wchar_t* resource) {
  button.SetPicture(PngFromResource(resource).get());
}

}  // namespace

Tfm_main::Tfm_main(TComponent* owner)
    : TForm(owner),
      ImgPanel1(Make<TImgPanel>()),
      Label1(Make<TLabel>()),
      Label2(Make<TLabel>()),
      lb_lasttime(Make<TMixedFontLabel>()),
      lb_action(Make<TLabel>()),
      Label3(Make<TLabel>()),
      lb_lefttime(Make<TLabel>()),
      ImgPanel2(Make<TImgPanel>()),
      btn_stop(Make<Timgbutton>()),
      btn_close(Make<Timgbutton>()),
      btn_set(Make<Timgbutton>()),
      lb_repeat(Make<TLabel>()),
      Timer1(Make<TTimer>()),
      TrayIcon1(Make<TTrayIcon>()),
      pmenu(Make<TPopupMenu>()),
      NoticeHint(Make<TBalloonHint>()) {
  BuildLayout();
  Guarded([this] { FormCreate(); });
}

Tfm_main::~Tfm_main() {
  Guarded([this] { FormDestroy(); });
}

void Tfm_main::BuildLayout() {
  SetCaption(u"fm_main");
  SetBounds(0, 0, Scaled(323), Scaled(175));

  // The panels are drawn in the form's own paint: the window is one
  // window to paint, whose tick repaints only the label that changed.
  ImgPanel1.SetWindowless(true);
  ImgPanel2.SetWindowless(true);
  Place(ImgPanel1, *this, 0, 0, 323, 175);
  SetPicture(ImgPanel1, L"MAIN_BACKGROUND");
  ImgPanel1.OnMouseMove = [this](TShiftState shift, int x, int y) { ImgPanel1MouseMove(shift, x, y); };

  const Texts& texts = CurrentTexts();
  const struct {
    TLabel& label;
    int left, top;
    std::u16string_view text;
  } labels[] = {
      {Label1, 16, 8, u"Sundrevel"},           {Label2, 32, 75, texts.dueTimeLabel},
      {lb_lasttime, 94, 60, IdleDueTimeText},  {lb_action, 232, 75, texts.noTask},
      {Label3, 24, 144, texts.timeLeftLabel},  {lb_lefttime, 224, 144, IdleTimeLeftText},
  };
  for (const auto& item : labels) {
    item.label.SetParent(&ImgPanel1);
    item.label.SetBounds(Scaled(item.left), Scaled(item.top), item.label.Width(), item.label.Height());
    item.label.SetCaption(std::u16string(item.text));
  }
  SetLabelFont(Label1, u"微软雅黑", -19, clGreen, GB2312_CHARSET);
  SetLabelFont(lb_lasttime, u"Symbol", -32, clOlive, SYMBOL_CHARSET, fsBold);
  SetLabelFont(lb_action, u"Tahoma", -11, clRed, DEFAULT_CHARSET);
  SetLabelFont(lb_lefttime, u"新宋体", -16, clPurple, ANSI_CHARSET, fsBold);

  Place(ImgPanel2, ImgPanel1, 248, 10, 66, 28);
  SetPicture(ImgPanel2, L"MAIN_BUTTON_TRAY");
  const struct {
    Timgbutton& button;
    int left;
    std::u16string_view hint;
    const wchar_t* picture;
    void (Tfm_main::*click)();
  } buttons[] = {
      {btn_stop, 23, texts.stopButton, L"MAIN_BUTTON_STOP", &Tfm_main::btn_stopClick},
      {btn_close, 44, texts.closeButton, L"MAIN_BUTTON_CLOSE", &Tfm_main::btn_closeClick},
      {btn_set, 2, texts.settingsButton, L"MAIN_BUTTON_SETTINGS", &Tfm_main::btn_setClick},
  };
  for (const auto& item : buttons) {
    Place(item.button, ImgPanel2, item.left, 4, 20, 19);
    SetPicture(item.button, item.picture);
    item.button.SetHint(std::u16string(item.hint));
    item.button.OnClick = [this, click = item.click] { (this->*click)(); };
  }

  lb_repeat.SetParent(&ImgPanel1);
  lb_repeat.SetVisible(false);
  TFont repeatFont = lb_repeat.Font();
  repeatFont.SetColor(clGray);
  lb_repeat.Font() = repeatFont;

  Timer1.SetEnabled(false);
  Timer1.SetInterval(1000);
  Timer1.OnTimer = [this] { host_->Board().Tick(); };

  TrayIcon1.SetHint(std::u16string(InitialHint));
  TrayIcon1.PopupMenu = &pmenu;
  TrayIcon1.OnDblClick = [this] { TrayIcon1DblClick(); };
  TrayIcon1.OnBalloonClick = [this] { N2Click(); };
  // Without a shell to hold the icon, an armed task must not stay hidden,
  // nor what its balloon had to say.
  TrayIcon1.OnGiveUp = [this] {
    N2Click();
    if (const auto held = TrayIcon1.TakeHeldBalloon()) ShowNoticeHere(*held);
  };
  BuildTrayMenu();
}

// The buttons' stand-ins for the keyboard are windows, held by the form
// (the panels have none), made once it has painted: the first paint does
// not wait for them.
void Tfm_main::BuildKeyboard() {
  const auto makeFocusable = [this] {
    const Texts& texts = CurrentTexts();
    btn_set.MakeFocusable(std::u16string(texts.settingsButton), true, this);
    btn_stop.MakeFocusable(std::u16string(texts.stopButton), true, this);
    btn_close.MakeFocusable(std::u16string(texts.closeButton), true, this);
  };
  if (Application) {
    Application->AfterFirstPaint(makeFocusable);
  } else {
    makeFocusable();
  }
  OnEscape = [this] { btn_closeClick(); };
  accessible_ = std::make_unique<AccessibleItems>(*this, u"Sundrevel", [this] { return AccessibleTexts(); });
}

namespace {

TRect Around(const TControl& a, const TControl& b) {
  const TRect x = a.BoundsRect(), y = b.BoundsRect();
  return {std::min(x.Left, y.Left), std::min(x.Top, y.Top), std::max(x.Right, y.Right), std::max(x.Bottom, y.Bottom)};
}

AccessibleItem Text(std::u16string name, std::u16string value, TRect bounds) {
  return {ROLE_SYSTEM_STATICTEXT, std::move(name), std::move(value), bounds, u"", nullptr};
}

// "0:29:59" to the minute: "0:29".
std::u16string ToTheMinute(std::u16string_view timeLeft) {
  return std::u16string(timeLeft.substr(0, timeLeft.rfind(u':')));
}

}  // namespace

// The due time is named by the words before it; the time left by the words
// before it and its minutes, so that its name changes once a minute, and
// its value every second. The buttons are named by their hints.
std::vector<AccessibleItem> Tfm_main::AccessibleTexts() const {
  std::vector<AccessibleItem> items{
      Text(Label2.Caption(), lb_lasttime.Caption(), Around(Label2, lb_lasttime)),
      Text(lb_action.Caption(), u"", lb_action.BoundsRect()),
      Text(Label3.Caption() + u" " + ToTheMinute(lb_lefttime.Caption()), lb_lefttime.Caption(),
           Around(Label3, lb_lefttime)),
  };
  if (lb_repeat.Visible()) items.push_back(Text(lb_repeat.Caption(), u"", lb_repeat.BoundsRect()));
  for (const Timgbutton* button : {&btn_set, &btn_stop, &btn_close}) {
    TRect bounds = button->BoundsRect();
    bounds = {bounds.Left + ImgPanel2.Left(), bounds.Top + ImgPanel2.Top(), bounds.Right + ImgPanel2.Left(),
              bounds.Bottom + ImgPanel2.Top()};
    items.push_back({ROLE_SYSTEM_PUSHBUTTON, button->Hint(), u"", bounds, std::u16string(CurrentTexts().pressAction),
                     button->OnClick});
  }
  return items;
}

// The items for an armed task show only while one is.
void Tfm_main::BuildTrayMenu() {
  const Texts& texts = CurrentTexts();
  pmenu.Add(std::u16string(texts.feedbackItem), [this] { N3Click(); });
  stopItem_ = &pmenu.Add(std::u16string(texts.stopItem), [this] { N1Click(); });
  for (std::size_t i = 0; i < std::size(PostponeMinutes); ++i) {
    postponeItems_.push_back(&pmenu.Add(std::u16string(texts.postponeItems[i]),
                                        [this, minutes = PostponeMinutes[i]] { host_->Postpone(minutes); }));
  }
  skipOnceItem_ = &pmenu.Add(std::u16string(texts.skipOnceItem), [this] { host_->SkipOnce(); });
  pmenu.Add(std::u16string(texts.listItem), [this] {
    if (ShowTaskList) ShowTaskList();
  });
  pmenu.Add(std::u16string(texts.showItem), [this] { N2Click(); });
  quitItem_ = &pmenu.Add(std::u16string(texts.quitItem), [this] { N4Click(); });
  ShowOffers(shown_);
}

void Tfm_main::FormCreate() {
  host_ = std::make_unique<TaskHost>(*this);
  host_->AddView(*this);
  HandleTaskMessages(*this, host_->Board());
  // Group Policy tells every window when it has applied a change.
  OnMessage(WM_SETTINGCHANGE, [this](TMessage& message) {
    const auto* area = reinterpret_cast<const wchar_t*>(message.LParam);
    if (area && std::wstring_view(area) == L"Policy") Guarded([this] { host_->PolicyChanged(); });
  });
  bool inTheTray = false;
  try {
    inTheTray = host_->Start();
  } catch (...) {
    // The administrator's task holds even when the user's own record cannot
    // be read, and can be reached as always; the window stays in sight with
    // the error.
    if (Scheduler().Policy()) MakeReachable();
    throw;
  }
  MakeReachable();
  if (inTheTray && Application) Application->ShowMainForm = false;
  // A per-user copy that this per-machine one replaces goes once the window
  // or the icon is up, in the tray as well: a start at logon is in the tray.
  const auto replacePerUserCopy = [this] {
    RemoveReplacedPerUserCopy(host_->UserRegistry(), host_->MachineRegistry());
  };
  if (Application) {
    Application->AfterFirstPaint(replacePerUserCopy);
  } else {
    replacePerUserCopy();
  }
}

void Tfm_main::MakeReachable() {
  const int edge = Scaled(1);
  SetRoundedOutline({edge, edge, Width(), Height() - edge}, Scaled(4), true);
  const auto showTrayIcon = [this] { TrayIcon1.SetVisible(true); };
  if (Application) {
    Application->AfterFirstPaint(showTrayIcon);
  } else {
    showTrayIcon();
  }
  BuildKeyboard();
  if (Application) Application->OnEndSession = [this] { EndSession(); };
}

// Windows ends the session and then the process: the task is kept as at
// exit, first of all, and the icon taken away.
void Tfm_main::EndSession() {
  struct RemoveIcon {
    TTrayIcon& icon;
    ~RemoveIcon() { icon.SetVisible(false); }
  } removeIcon{TrayIcon1};
  if (host_) host_->StoreAtExit();
}

void Tfm_main::FormDestroy() {
  if (!host_) return;
  struct Free {
    std::unique_ptr<TaskHost>& host;
    ~Free() { host.reset(); }
  } free{host_};
  host_->RemoveView(*this);
  host_->StoreAtExit();
}

void Tfm_main::FormShow() {
  if (showonce) return;
  showonce = true;
  // The start-at-logon value once the window is on the screen.
  const auto ensureAutoRun = [this] {
    EnsureAutoRun(host_->UserRegistry(), host_->MachineRegistry(), AutoRunName, ExecutablePath());
  };
  if (Application) {
    Application->HideTaskbarButton();
    Application->AfterFirstPaint(ensureAutoRun);
  } else {
    ensureAutoRun();
  }
}

void Tfm_main::ImgPanel1MouseMove(TShiftState shift, int, int) {
  DragWithMouse(shift);
}

// Without a tray icon the program could not be reached again once hidden:
// it ends instead.
void Tfm_main::btn_closeClick() {
  if (TrayIcon1.Shown() || (host_ && Scheduler().Locked())) {
    Hide();
  } else {
    Close();
  }
}

void Tfm_main::btn_setClick() {
  if (ShowSettings) ShowSettings();
}

void Tfm_main::btn_stopClick() {
  host_->Stop();
}

void Tfm_main::TrayIcon1DblClick() {
  N2Click();
}

void Tfm_main::N1Click() {
  btn_stopClick();
}

void Tfm_main::N2Click() {
  Show();
  BringToFront();
}

void Tfm_main::N3Click() {
  if (!IsWebAddress(FeedbackPage)) return;
  ShellExecuteW(nullptr, L"open", Wide(FeedbackPage).c_str(), L"", L"", SW_SHOWNORMAL);
}

void Tfm_main::N4Click() {
  Close();
}

void Tfm_main::Close() {
  if (host_ && Scheduler().Locked()) {
    Hide();
  } else {
    TForm::Close();
  }
}

// Part by part; the hint last, as the tray lets sent messages run
// meanwhile. A newer value shown from within a part's showing is the one
// that stands: the older one goes no further.
void Tfm_main::ShowTask(const TaskView& view) {
  const unsigned showing = ++showings_;
  for (const auto part : {&Tfm_main::ShowDueTime, &Tfm_main::ShowAction, &Tfm_main::ShowRepeat,
                          &Tfm_main::ShowTimeLeft, &Tfm_main::ShowActionFailed, &Tfm_main::ShowOffers,
                          &Tfm_main::ShowHint}) {
    if (showings_ != showing) return;
    (this->*part)(view);
  }
}

void Tfm_main::ShowDueTime(const TaskView& view) {
  if (view.dueTime == shown_.dueTime) return;
  shown_.dueTime = view.dueTime;
  lb_lasttime.SetCaption(view.dueTime);
  FitDueTime();
  if (lb_repeat.Visible()) PlaceRepeat();
}

// A long clock format ("10:17:15 PM") is drawn smaller rather than run into
// the action label; its middle stays where the full size has it.
void Tfm_main::FitDueTime() {
  const int fullHeight = Scaled(32), top = Scaled(60), gap = Scaled(6);
  const int fullBox = lb_lasttime.ShrinkToWidth(lb_action.Left() - lb_lasttime.Left() - gap, fullHeight);
  lb_lasttime.SetBounds(lb_lasttime.Left(), top + (fullBox - lb_lasttime.Height()) / 2, lb_lasttime.Width(),
                        lb_lasttime.Height());
}

void Tfm_main::ShowAction(const TaskView& view) {
  if (view.action == shown_.action) return;
  shown_.action = view.action;
  lb_action.SetCaption(view.action);
  lb_action.ShrinkToWidth(Width() - lb_action.Left() - Scaled(6), Scaled(11));
  if (accessible_) accessible_->NameChanged(2);
}

void Tfm_main::ShowRepeat(const TaskView& view) {
  if (view.repeat == shown_.repeat) return;
  shown_.repeat = view.repeat;
  lb_repeat.SetCaption(view.repeat);
  PlaceRepeat();
  lb_repeat.SetVisible(!view.repeat.empty());
}

// Centred under the due time.
void Tfm_main::PlaceRepeat() {
  const int middle = lb_lasttime.Left() + lb_lasttime.Width() / 2;
  lb_repeat.SetBounds(middle - lb_repeat.Width() / 2, Scaled(103), lb_repeat.Width(), lb_repeat.Height());
}

void Tfm_main::ShowTimeLeft(const TaskView& view) {
  if (view.timeLeft == shown_.timeLeft) return;
  shown_.timeLeft = view.timeLeft;
  lb_lefttime.SetCaption(view.timeLeft);
  if (std::u16string minutes = ToTheMinute(view.timeLeft); minutes != spokenTimeLeft_) {
    spokenTimeLeft_ = std::move(minutes);
    if (accessible_) accessible_->NameChanged(3);
  }
}

// In place of the time left, while the task says so.
void Tfm_main::ShowActionFailed(const TaskView& view) {
  if (view.actionFailed == shown_.actionFailed) return;
  shown_.actionFailed = view.actionFailed;
  const bool failed = !view.actionFailed.empty();
  Label3.SetCaption(failed ? view.actionFailed : std::u16string(CurrentTexts().timeLeftLabel));
  lb_lefttime.SetVisible(!failed);
  if (failed && accessible_) accessible_->NameChanged(3);
}

// A locked policy's task shows what could be done, greyed.
void Tfm_main::ShowOffers(const TaskView& view) {
  shown_.armed = view.armed;
  shown_.locked = view.locked;
  shown_.movableMoment = view.movableMoment;
  shown_.skippableMoment = view.skippableMoment;
  stopItem_->enabled = !view.locked;
  for (TMenuItem* item : postponeItems_) {
    item->visible = view.movableMoment;
    item->enabled = view.CanPostpone();
  }
  skipOnceItem_->visible = view.skippableMoment;
  skipOnceItem_->enabled = view.CanSkipOnce();
  quitItem_->enabled = !view.locked;
}

void Tfm_main::ShowHint(const TaskView& view) {
  if (view.hint == shown_.hint) return;
  shown_.hint = view.hint;
  TrayIcon1.SetHint(view.hint);
}

void Tfm_main::ShowNotice(const Notice& notice) {
  if (!TrayIcon1.ShowBalloon(notice.title, notice.text)) ShowNoticeHere({notice.title, notice.text});
}

void Tfm_main::ForgetNotice() {
  TrayIcon1.ForgetBalloon();
}

// In the window, below the due time.
void Tfm_main::ShowNoticeHere(const TBalloon& notice) {
  N2Click();
  NoticeHint.Show({Left() + lb_lasttime.Left() + lb_lasttime.Width() / 2, Top() + Scaled(100)}, notice.title, notice.text);
}

void Tfm_main::ScheduleTick(unsigned milliseconds) {
  Timer1.StartAfter(milliseconds);
}

void Tfm_main::StopTimer() {
  Timer1.SetEnabled(false);
}

