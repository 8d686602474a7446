/*
 * Shows the card that counts down to a coming action and offers the answers to it. The host feeds
 * ShowTask, which compares the warning with the last one given, ends the old one when another
 * moment is coming, and has ShowWarning fill the labels and buttons. The answer buttons call back
 * into the host, and the card then changes through the next ShowTask. Closing only sets a flag
 * that keeps the card hidden until EndWarning clears it.
 */
#include "Sundrevel_warn.h"

#include <shellapi.h>
#include <oleacc.h>

#include "Layout.h"
#include "Resources.h"
#include "Texts.h"

namespace {

// The layout at 96 DPI.
constexpr int FormWidth = 388, FormHeight = 140;
// ShowWarning subtracts the label's width from this: at 96 DPI a text 100 pixels wide starts at
// 272.
constexpr int TimeLeftRight = 372;  // the time left's right edge
constexpr int Margin = 8;           // from the edges of the work area
constexpr TColor WarningRed = RGB(0xC0, 0x00, 0x00);

const Texts& T() {
  return CurrentTexts();
}

// The edge of the screen that the taskbar, and with it the notification
// area, sits on; the bottom when there is none.
UINT TaskbarEdge() {
  // The shell needs cbSize filled in before the call. A zero answer means that no taskbar was
  // found.
  APPBARDATA taskbar{};
  taskbar.cbSize = sizeof taskbar;
  if (!SHAppBarMessage(ABM_GETTASKBARPOS, &taskbar)) return ABE_BOTTOM;
  return taskbar.uEdge;
}

}  // namespace

// The layout comes first because BuildKeyboard reads the button captions it sets. The window joins
// the host's views last, when its controls are ready to be shown.
Tfm_warn::Tfm_warn(TComponent* owner, TaskHost& host)
    : TForm(owner),
      ImgPanel1(Make<TImgPanel>()),
      lb_title(Make<TLabel>()),
      btn_close(Make<Timgbutton>()),
      lb_text(Make<TLabel>()),
      lb_note(Make<TLabel>()),
      lb_lefttime(Make<TLabel>()),
      btn_postpone10(Make<Timgbutton>()),
      btn_postpone60(Make<Timgbutton>()),
      btn_stop(Make<Timgbutton>()),
      host_(host) {
  BuildLayout();
  BuildKeyboard();
  host_.AddView(*this);
}

// The host keeps a plain pointer to this view, so it must be taken out before the window is gone.
Tfm_warn::~Tfm_warn() {
  host_.RemoveView(*this);
}

void Tfm_warn::BuildLayout() {
  SetCaption(u"fm_warn");
  SetBounds(0, 0, Scaled(FormWidth), Scaled(FormHeight));
  Place(ImgPanel1, *this, 0, 0, FormWidth, FormHeight);
  ImgPanel1.SetPicture(PngFromResource(L"WARNING_BACKGROUND").get());

  // Only the places are set; each label keeps its own size. The left of lb_lefttime is
  // provisional, since ShowWarning moves it to fit its right edge.
  const struct {
    TLabel& label;
    int left, top;
  } labels[] = {{lb_title, 14, 7}, {lb_text, 16, 48}, {lb_note, 16, 70}, {lb_lefttime, 250, 40}};
  for (const auto& item : labels) {
    item.label.SetParent(&ImgPanel1);
    item.label.SetBounds(Scaled(item.left), Scaled(item.top), item.label.Width(), item.label.Height());
  }
  SetLabelFont(lb_title, u"微软雅黑", -15, WarningRed, GB2312_CHARSET);
  SetLabelFont(lb_note, u"Tahoma", -11, clGray, DEFAULT_CHARSET);
  SetLabelFont(lb_lefttime, u"Tahoma", -24, WarningRed, DEFAULT_CHARSET, fsBold);

  Place(btn_close, ImgPanel1, 356, 7, 20, 19);
  btn_close.SetPicture(PngFromResource(L"MAIN_BUTTON_CLOSE").get());
  btn_close.SetHint(std::u16string(T().closeButton));
  btn_close.OnClick = [this] { btn_closeClick(); };

  const auto answer = PngFromResource(L"WARNING_BUTTON");
  // Entries 0 and 2 of postponeItems must stay the texts for 10 and 60 minutes, as the clicks pass
  // those numbers themselves.
  const struct {
    Timgbutton& button;
    int left;
    std::u16string_view caption;
    std::function<void()> click;
  } buttons[] = {
      {btn_postpone10, 12, T().postponeItems[0], [this] { host_.Postpone(10); }},
      {btn_postpone60, 136, T().postponeItems[2], [this] { host_.Postpone(60); }},
      {btn_stop, 260, T().stopItem, [this] { host_.Stop(); }},
  };
  for (const auto& item : buttons) {
    Place(item.button, ImgPanel1, item.left, 106, 116, 22);
    item.button.SetPicture(answer.get());
    item.button.SetCaption(std::u16string(item.caption));
    item.button.SetShowCaption(true);
    item.button.OnClick = item.click;
  }
  // The panel covers the whole form and gets the mouse in its place, so dragging starts here.
  ImgPanel1.OnMouseMove = [this](TShiftState shift, int, int) { DragWithMouse(shift); };
}

// Once clicked into, the window answers Tab, Enter and Esc as the others do.
void Tfm_warn::BuildKeyboard() {
  for (Timgbutton* button : {&btn_postpone10, &btn_postpone60, &btn_stop}) {
    button->MakeFocusable(button->Caption(), false);
  }
  btn_close.MakeFocusable(std::u16string(T().closeButton), true);
  OnEscape = [this] { btn_closeClick(); };
  // The texts are given as a callback, not a list, because the captions and the offered buttons
  // change with each warning.
  accessible_ = std::make_unique<AccessibleItems>(*this, u"Sundrevel", [this] { return AccessibleTexts(); },
                                                ROLE_SYSTEM_ALERT);
}

// Builds the list from the controls as they stand: empty labels and hidden buttons are left out.
// The time left has a fixed name with the changing caption beside it, and the close button is
// named by its hint, having no caption.
std::vector<AccessibleItem> Tfm_warn::AccessibleTexts() const {
  std::vector<AccessibleItem> items;
  for (const TLabel* label : {&lb_title, &lb_text, &lb_note}) {
    if (!label->Caption().empty()) {
      items.push_back({ROLE_SYSTEM_STATICTEXT, label->Caption(), u"", label->BoundsRect(), u"", nullptr});
    }
  }
  items.push_back({ROLE_SYSTEM_STATICTEXT, std::u16string(T().timeLeftLabel), lb_lefttime.Caption(),
                   lb_lefttime.BoundsRect(), u"", nullptr});
  for (const Timgbutton* button : {&btn_postpone10, &btn_postpone60, &btn_stop, &btn_close}) {
    if (!button->Visible()) continue;
    const std::u16string name = button == &btn_close ? button->Hint() : button->Caption();
    items.push_back({ROLE_SYSTEM_PUSHBUTTON, name, u"", button->BoundsRect(), std::u16string(T().pressAction),
                     button->OnClick});
  }
  return items;
}

// Right and bottom are the rule; a taskbar on the left or top changes that one coordinate. With a
// work area of 1920 by 1040 at 96 DPI and the taskbar below, left is 1920 - 388 - 8 = 1524 and top
// is 1040 - 140 - 8 = 892.
POINT Tfm_warn::FirstPlace() const {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int margin = Scaled(Margin);
  const UINT edge = TaskbarEdge();
  const int left = edge == ABE_LEFT ? work.left + margin : work.right - Width() - margin;
  const int top = edge == ABE_TOP ? work.top + margin : work.bottom - Height() - margin;
  return {left, top};
}

void Tfm_warn::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // The tool window style also keeps the card out of Alt+Tab.
  params.exStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
}

// An unchanged warning stops here. The new value is kept before anything is shown, so a call that
// comes in meanwhile compares with the newest one.
void Tfm_warn::ShowTask(const TaskView& view) {
  if (view.warning == shown_) return;
  const std::optional<Warning> was = std::exchange(shown_, view.warning);
  // The same moment with another time left goes straight to ShowWarning, so a closed card stays
  // closed. Another moment, or none, ends the old warning first and lifts the dismissal.
  if (was && (!view.warning || view.warning->coming != was->coming)) EndWarning();
  if (view.warning) ShowWarning(*view.warning);
}

void Tfm_warn::ShowWarning(const Warning& warning) {
  if (dismissed_) return;
  lb_title.SetCaption(warning.title);
  lb_text.SetCaption(warning.text);
  if (warning.note != lb_note.Caption()) {  // fitted once per text, not each second
    lb_note.SetCaption(warning.note);
    // Leaves the label's left margin of 16 on both sides: 388 - 32 = 356 pixels at 96 DPI.
    lb_note.ShrinkToWidth(Scaled(FormWidth - 2 * 16), Scaled(11));
  }
  lb_lefttime.SetCaption(warning.timeLeft);
  // The width is read after the new caption is set, to keep the right edge in place as the digits
  // change.
  lb_lefttime.SetBounds(Scaled(TimeLeftRight) - lb_lefttime.Width(), lb_lefttime.Top(), lb_lefttime.Width(),
                        lb_lefttime.Height());
  ShowButtons(warning);
  // Only a hidden card appears. Otherwise each second's change would sound again and pull a
  // dragged card back to its corner.
  if (!Visible()) Appear();
}

// A locked task offers nothing; one that waits for nobody at the computer
// cannot be postponed.
void Tfm_warn::ShowButtons(const Warning& warning) {
  const struct {
    Timgbutton& button;
    bool offered;
  } buttons[] = {
      {btn_postpone10, warning.canPostpone}, {btn_postpone60, warning.canPostpone}, {btn_stop, warning.canStop}};
  for (const auto& item : buttons) {
    item.button.SetVisible(item.offered);
    item.button.SetEnabled(item.offered);
  }
}

// On top, where the notification area is, without the focus.
void Tfm_warn::Appear() {
  if (!HandleAllocated()) {
    Handle();  // made hidden: a window made visible takes the focus
    const int edge = Scaled(1);
    SetRoundedOutline({edge, edge, Width(), Height() - edge}, Scaled(4), false);  // the card's corners
  }
  // Worked out at each appearance, as the taskbar or the work area may have changed since the last
  // one.
  const POINT place = FirstPlace();
  SetBounds(place.x, place.y, Width(), Height());
  SetVisible(true);
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  MessageBeep(MB_ICONWARNING);
  // Raised once the window is visible, so that a screen reader finds it on screen.
  NotifyWinEvent(EVENT_SYSTEM_ALERT, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

// Unlike the close button, this clears the dismissal, so the next warning can appear.
void Tfm_warn::EndWarning() {
  dismissed_ = false;
  Hide();
}

void Tfm_warn::Close() {
  btn_closeClick();
}

// shown_ is left alone: later changes of the same warning still reach ShowWarning, which returns
// at once while dismissed_ is set.
void Tfm_warn::btn_closeClick() {
  dismissed_ = true;
  Hide();
}
