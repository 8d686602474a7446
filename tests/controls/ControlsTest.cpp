// The skinned controls in real windows, driven by window messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>

#include "Error.h"
#include "CheckBox.h"
#include "ErrorReport.h"
#include "CommonControls.h"
#include "Forms.h"
#include "PopupMenu.h"
#include "RadioButton.h"
#include "SingleInstance.h"
#include "SpinEdit.h"
#include "Support.h"
#include "TrayIcon.h"
#include "ug_ImgButton.h"
#include "ug_imgPanel.h"
#include "ug_imgTitle.h"
#include "WindowHost.h"

namespace {

constexpr Rgba Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Yellow{255, 255, 0};
// By frame number: 0 at rest, 1 under the mouse, 2 pressed, 3 disabled. The four colours must
// differ, as ShownFrame tells the frames apart by colour alone.
constexpr Rgba Frames[4] = {Red, Green, Blue, Yellow};

// A top-level window on the screen to put controls on, white.
class Host : public TCustomControl {
 public:
  Host() : TCustomControl(nullptr) {
    SetBounds(40, 40, 200, 120);
    SetColor(clWhite);
    Handle();
    // Paints now instead of when the queue is next looked at, so that a pixel read straight
    // afterwards is a painted one.
    UpdateWindow(Handle());
  }
};

LPARAM At(int x, int y) {
  return MAKELPARAM(x, y);
}

// A button with a strip of four solid frames on a host window.
class ButtonRig {
 public:
  // The 50 x 50 given first gives way to the size of one frame, 20 x 19, once the picture is set.
  // From 10, 10 the button then reaches to 30, 29, with its centre at 20, 19: the point that
  // ShownFrame reads and the steps press.
  ButtonRig() {
    button.SetBounds(10, 10, 50, 50);
    button.SetParent(&host);
    const auto strip = StripOf(20, 19, Frames);
    button.SetPicture(strip.get());
    button.OnClick = [this] { ++clicks; };
  }

  // What the button shows: the frame whose colour is at its centre.
  int ShownFrame() {
    const COLORREF shown = WindowPixel(host.Handle(), 20, 19);
    for (int frame = 0; frame < 4; ++frame) {
      if (shown == Rgb(Frames[frame])) return frame;
    }
    // Equal to no expected frame, so a colour that is none of the four fails the comparison.
    return -1;
  }

  // Real mouse messages, as Windows sends them to the host window.
  void Do(const std::string& step) {
    struct Message {
      const char* step;
      UINT message;
      WPARAM keys;
      int x, y;
    };
    // The point 150, 100 is outside the button but still on the 200 x 120 host. "leave" carries
    // the held mouse button because the cases use it in the middle of a press.
    static const Message messages[] = {
        {"enter", WM_MOUSEMOVE, 0, 20, 19},
        {"leave", WM_MOUSEMOVE, MK_LBUTTON, 150, 100},
        {"enter pressed", WM_MOUSEMOVE, MK_LBUTTON, 20, 19},
        {"press", WM_LBUTTONDOWN, MK_LBUTTON, 20, 19},
        {"release inside", WM_LBUTTONUP, 0, 20, 19},
        {"release outside", WM_LBUTTONUP, 0, 150, 100},
        {"double press", WM_LBUTTONDBLCLK, MK_LBUTTON, 20, 19},
    };
    for (const auto& m : messages) {
      if (step == m.step) {
        // The pointer goes there too: Windows asks where it is when the
        // capture ends and when it tracks the mouse leaving.
        POINT screen{m.x, m.y};
        ClientToScreen(host.Handle(), &screen);
        SetCursorPos(screen.x, screen.y);
        // Sent, not posted: the handler has run when this returns.
        SendMessageW(host.Handle(), m.message, m.keys, At(m.x, m.y));
        return;
      }
    }
    // A mistyped step fails the test instead of passing as a step that did nothing. FAIL returns
    // from the function, which is why Do returns nothing.
    FAIL() << "no step " << step;
  }

  // The host has to come before the button, which is made from it.
  Host host;
  Timgbutton& button = host.Make<Timgbutton>();
  int clicks = 0;
};

TEST(ImageButton, TakesTheSizeOfOneFrame) {
  ButtonRig rig;
  EXPECT_EQ(rig.button.Width(), 20);
  EXPECT_EQ(rig.button.Height(), 19);
  // A width that four does not divide is rounded down: 82 / 4 gives 20, and two columns are left
  // over.
  const auto odd = PictureOf(82, 7, [](int, int) { return Red; });
  rig.button.SetPicture(odd.get());
  EXPECT_EQ(rig.button.Width(), 20);
  EXPECT_EQ(rig.button.Height(), 7);
  // Without a picture there is no frame to take a size from, so the button shrinks to nothing.
  rig.button.SetPicture(nullptr);
  EXPECT_EQ(rig.button.Width(), 0);
  EXPECT_EQ(rig.button.Height(), 0);
}

TEST(ImageButton, FramesAndClicksFollowTheMouse) {
  struct Step {
    const char* action;
    int frame;  // shown afterwards
  };
  struct Case {
    const char* what;
    bool enabled;
    std::vector<Step> steps;
    int clicks;
  };
  // A press counts as a click only when it is let go over the button, also after a way out and
  // back. The second press of a double click comes as WM_LBUTTONDBLCLK, which neither shows the
  // pressed frame nor brings a second click. A disabled button stays at frame 3 throughout.
  const Case cases[] = {
      {"click", true, {{"enter", 1}, {"press", 2}, {"release inside", 1}}, 1},
      {"dragged out", true, {{"enter", 1}, {"press", 2}, {"leave", 0}, {"release outside", 0}}, 0},
      {"dragged out and back", true,
       {{"enter", 1}, {"press", 2}, {"leave", 0}, {"enter pressed", 1}, {"release inside", 1}}, 1},
      {"double click", true,
       {{"enter", 1}, {"press", 2}, {"release inside", 1}, {"double press", 1}, {"release inside", 1}}, 1},
      {"disabled", false,
       {{"enter", 3}, {"press", 3}, {"release inside", 3}, {"double press", 3}, {"release inside", 3}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case, so that no hover, press or click count is carried over.
    ButtonRig rig;
    rig.button.SetEnabled(c.enabled);
    ASSERT_EQ(rig.ShownFrame(), c.enabled ? 0 : 3);
    for (const auto& step : c.steps) {
      rig.Do(step.action);
      EXPECT_EQ(rig.ShownFrame(), step.frame) << "after " << step.action;
    }
    EXPECT_EQ(rig.clicks, c.clicks);
    EXPECT_EQ(GetCapture(), nullptr) << "no capture left behind";
  }
}

TEST(ImageButton, ADisabledButtonReleasesACaptureTakenBeforeIt) {
  ButtonRig rig;
  rig.Do("enter");
  rig.Do("press");
  // Without a capture to begin with, the check after the release would prove nothing.
  ASSERT_NE(GetCapture(), nullptr);
  rig.button.SetEnabled(false);
  // The button is disabled in the middle of the press: the release must still let go of the mouse,
  // but no longer counts as a click.
  rig.Do("release inside");
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(rig.clicks, 0);
}

TEST(ImagePanel, ItsWindowIsTransparentOnce) {
  Host host;
  auto& plain = host.Make<TCustomPanel>();
  plain.SetParent(&host);
  auto& panel = host.Make<TImgPanel>();
  const LONG plainStyle = GetWindowLongW(plain.Handle(), GWL_EXSTYLE);
  EXPECT_EQ(plainStyle & WS_EX_TRANSPARENT, 0);
  // Comparing the whole style shows that the picture panel adds this one bit to a plain panel's
  // style and changes nothing else.
  EXPECT_EQ(GetWindowLongW(panel.Handle(), GWL_EXSTYLE), plainStyle | WS_EX_TRANSPARENT);
}

TEST(ImagePanel, AnAlignedChildCoversTheWholePanelWhateverItsBevels) {
  Host host;
  auto& panel = host.Make<TImgPanel>();
  auto& plain = host.Make<TCustomPanel>();
  plain.SetParent(&host);
  // Both panels get the same bevel, border and size, so a difference between their children comes
  // from the type of panel alone.
  for (TCustomPanel* outer : {static_cast<TCustomPanel*>(&panel), &plain}) {
    outer->SetBevelInner(bvLowered);
    outer->SetBorderWidth(3);
    outer->SetBounds(0, 0, 120, 60);
  }
  auto& fill = panel.Make<TImgPanel>();
  fill.SetAlign(alClient);
  auto& inset = plain.Make<TCustomPanel>();
  inset.SetParent(&plain);
  inset.SetAlign(alClient);
  EXPECT_EQ(fill.BoundsRect(), (TRect{0, 0, 120, 60}));
  EXPECT_EQ(inset.BoundsRect(), (TRect{5, 5, 115, 55}));  // border 3, two bevels of 1
}

TEST(ImagePanel, ShowsItsFillOrItsParentUnderTransparentPixels) {
  Host host;
  auto& panel = host.Make<TImgPanel>();
  panel.SetBounds(10, 10, 60, 40);
  // The clear half holds blue with alpha 0, so drawing that ignored the alpha would show blue
  // there instead of what lies beneath. Stretched to 60 wide, the halves meet at 30 within the
  // panel: 22 on the host is 12 in the panel, in the clear half, and 55 is 45, in the blue one.
  const auto clear = PictureOf(8, 4, [](int x, int) { return x < 4 ? Rgba{0, 0, 255, 0} : Blue; });
  panel.SetPicture(clear.get());
  EXPECT_EQ(WindowPixel(host.Handle(), 22, 30), RGB(255, 255, 255)) << "the host's white";
  EXPECT_EQ(WindowPixel(host.Handle(), 55, 30), RGB(0, 0, 255));
  panel.SetColor(clRed);
  EXPECT_EQ(WindowPixel(host.Handle(), 22, 30), RGB(255, 0, 0)) << "the panel's fill";
}

TEST(ImagePanel, ASizeChangeRepaintsTheWholePicture) {
  Host host;
  auto& panel = host.Make<TImgPanel>();
  panel.SetBounds(10, 10, 60, 40);
  const auto halves = PictureOf(40, 2, [](int x, int) { return x < 20 ? Red : Blue; });
  panel.SetPicture(halves.get());
  // At 60 wide the halves meet at 30, so 50 is blue. At 150 wide they meet at 75, and the same
  // point turns red. Painting just the newly uncovered part would leave the old blue there.
  EXPECT_EQ(WindowPixel(host.Handle(), 10 + 50, 30), Rgb(Blue));
  panel.SetBounds(10, 10, 150, 40);
  EXPECT_EQ(WindowPixel(host.Handle(), 10 + 50, 30), Rgb(Red)) << "the left half reaches further";
  EXPECT_EQ(WindowPixel(host.Handle(), 10 + 140, 30), Rgb(Blue));
}

TEST(ImagePanel, ChangesBeforeItsWindowExistsShowAtTheFirstPaint) {
  // Made before the host and without a parent, so the picture and the draw style are set while
  // there is no window to repaint.
  TImgPanel panel(nullptr);
  const auto green = PictureOf(30, 2, [](int, int) { return Green; });
  panel.SetPicture(green.get());
  panel.SetDrawStyle(DSStretch);
  EXPECT_FALSE(panel.HandleAllocated());
  EXPECT_EQ(panel.Parent(), nullptr);
  Host host;
  panel.SetParent(&host);
  EXPECT_EQ(WindowPixel(host.Handle(), 20, 10), RGB(0, 255, 0));
}

// A skinned control keeps its picture decoded: a new picture must show.
TEST(SkinnedControls, ShowEachNewPictureAtOnce) {
  Host panelHost;
  auto& panel = panelHost.Make<TImgPanel>();
  panel.SetBounds(10, 10, 60, 40);
  ButtonRig rig;
  // The pictures keep one size and change in colour alone, so no change of size can bring the
  // repaint. The strip's other frames are yellow, which makes a wrong frame show up as well.
  for (const Rgba colour : {Red, Green, Blue}) {
    const auto picture = PictureOf(8, 4, [&](int, int) { return colour; });
    const Rgba frames[4] = {colour, Yellow, Yellow, Yellow};
    const auto strip = StripOf(20, 19, frames);
    panel.SetPicture(picture.get());
    rig.button.SetPicture(strip.get());
    EXPECT_EQ(WindowPixel(panelHost.Handle(), 40, 30), Rgb(colour)) << "panel";
    EXPECT_EQ(WindowPixel(rig.host.Handle(), 20, 19), Rgb(colour)) << "button";
  }
}

TEST(TitlePanel, PlacesItsIconAndCaption) {
  EXPECT_EQ(TImgTitle::IconRect(41), (TRect{8, 12, 24, 28}));
  // A title lower than the icon does not shrink it to fit: the icon sticks out above and below the
  // 13 rows.
  EXPECT_EQ(TImgTitle::IconRect(13), (TRect{8, -1, 24, 14}));
  struct Case {
    TAlignment alignment;
    int width, height;
    TRect caption;
  };
  // A left caption runs from 24 to 150 short of the right edge: 303 gives 153, 400 gives 250. A
  // centred one keeps 120 free on both sides: 303 gives 183, 400 gives 280. A right-aligned one
  // gets an empty rectangle.
  const Case cases[] = {
      {taLeftJustify, 303, 41, {24, 0, 153, 41}}, {taCenter, 303, 41, {120, 0, 183, 41}},
      {taRightJustify, 303, 41, {}},              {taLeftJustify, 400, 13, {24, 0, 250, 13}},
      {taCenter, 400, 13, {120, 0, 280, 13}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TImgTitle::CaptionRect(c.alignment, c.width, c.height), c.caption) << c.alignment;
  }
}

TEST(SpinEdit, ReadsAWholeNumberOrTheLowestBroughtIntoRange) {
  struct Case {
    std::u16string_view text;
    int value;
  };
  // A readable number outside the range goes to the nearer limit: 1000 to 360, -7 to 5. Text that
  // is no whole number gives the lowest, and so does 99999999999, which is too large for an int
  // and therefore does not end at 360.
  const Case cases[] = {
      {u"45", 45}, {u"+45", 45}, {u"2", 5},    {u"1000", 360}, {u"-7", 5},   {u"", 5},
      {u"+-", 5},  {u"4a", 5},   {u"-", 5},    {u"360", 360},  {u"99999999999", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(SpinValueOf(c.text, 5, 360), c.value) << std::string(c.text.begin(), c.text.end());
}

TEST(SpinEdit, BringsItsTextIntoRangeWhenTheFocusLeaves) {
  Host host;
  auto& edit = host.Make<TSpinEdit>();
  edit.SetLimits(5, 360);
  edit.SetParent(&host);
  wchar_t text[16] = {};
  // Every time, also when the value it comes to is the one it had before.
  for (const auto& [typed, corrected] : {std::pair{L"1000", L"360"}, {L"999", L"360"}, {L"2", L"5"}, {L"-3", L"5"}}) {
    SetWindowTextW(edit.Handle(), typed);
    // The message is sent directly, so the test does not depend on which window really has the
    // focus. 999 after 1000, and -3 after 2, come to the value already held, yet the typed text
    // must still be replaced.
    SendMessageW(edit.Handle(), WM_KILLFOCUS, 0, 0);
    GetWindowTextW(edit.Handle(), text, 16);
    EXPECT_EQ(std::wstring(text), corrected) << "typed " << typed;
  }
  SendMessageW(edit.Handle(), WM_CHAR, L'x', 0);
  // The digit must get in, or the refused letter could just mean that the edit takes no characters
  // at all.
  SendMessageW(edit.Handle(), WM_CHAR, L'7', 0);
  GetWindowTextW(edit.Handle(), text, 16);
  EXPECT_EQ(std::wstring(text).find(L'x'), std::wstring::npos) << "letters are refused";
  EXPECT_NE(std::wstring(text).find(L'7'), std::wstring::npos);
}

// The settings window's system choices lie on skin pictures: around their
// boxes and texts the picture shows, not the dialog grey.
TEST(SystemChoices, ACheckBoxAndARadioButtonShowThePictureUnderThem) {
  Host host;
  auto& panel = host.Make<TImgPanel>();
  panel.SetBounds(0, 0, 200, 120);
  const auto green = PictureOf(4, 4, [](int, int) { return Green; });
  panel.SetPicture(green.get());
  auto& box = host.Make<TCheckBox>();
  auto& radio = host.Make<TRadioButton>();
  int top = 10;
  for (TWinControl* choice : std::initializer_list<TWinControl*>{&box, &radio}) {
    choice->SetParent(&panel);
    choice->SetBounds(10, top, 120, 17);
    choice->SetCaption(u"一");
    top += 40;
  }
  // Rows 18 and 58 are the middles of the two controls, which start at 10 and 50 and are 17 high.
  // Column 110 is still inside them, since they end at 130, but past the short caption. Eight rows
  // higher is each control's top row.
  for (const int y : {18, 58}) {
    EXPECT_EQ(WindowPixel(host.Handle(), 110, y), Rgb(Green)) << "past the text, at " << y;
    EXPECT_EQ(WindowPixel(host.Handle(), 20, y - 8), Rgb(Green)) << "above the box, at " << y;
  }
}

// Down and Up move the check from radio button to radio button of the group,
// past the edit between them and past a disabled one, round at the ends.
TEST(RadioButton, TheArrowKeysMoveTheCheckWithinTheGroup) {
  Host host;
  TRadioButton& first = host.Make<TRadioButton>();
  TSpinEdit& edit = host.Make<TSpinEdit>();
  TRadioButton& second = host.Make<TRadioButton>();
  TRadioButton& disabled = host.Make<TRadioButton>();
  TRadioButton& last = host.Make<TRadioButton>();
  // The parent is set in the order in which the arrow keys are to go through the controls.
  for (TControl* control : std::initializer_list<TControl*>{&first, &edit, &second, &disabled, &last}) {
    control->SetParent(&host);
  }
  disabled.SetEnabled(false);
  first.SetChecked(true);
  const auto press = [](TRadioButton& radio, WPARAM key) { SendMessageW(radio.Handle(), WM_KEYDOWN, key, 0); };
  // With this answer a dialog's keyboard handling leaves the arrow keys to the control instead of
  // using them itself.
  EXPECT_TRUE(SendMessageW(first.Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS);
  press(first, VK_DOWN);
  EXPECT_TRUE(second.Checked() && !first.Checked());
  // The focus goes along with the check, so the next arrow key reaches the newly checked button.
  EXPECT_EQ(GetFocus(), second.Handle());
  press(second, VK_RIGHT);
  EXPECT_TRUE(last.Checked() && !second.Checked()) << "the disabled one is passed";
  press(last, VK_DOWN);
  EXPECT_TRUE(first.Checked() && !last.Checked()) << "round from the last to the first";
  press(first, VK_UP);
  EXPECT_TRUE(last.Checked());
}

TEST(TrayIcon, CutsItsHintToWhatTheNotificationAreaShows) {
  TTrayIcon icon(nullptr);
  icon.SetHint(std::u16string(200, u'离'));
  // The shell's hint field has 128 characters, one of them for the closing zero.
  EXPECT_EQ(icon.Hint().size(), 127u);
}

// A shell that refuses the icon `refusals` times, and counts what it is asked.
class RefusingShell : public TTrayIcon {
 public:
  // The short interval and the few tries let the whole of the trying end within the time the tests
  // pump messages.
  RefusingShell(int refusals) : TTrayIcon(nullptr), refusals_(refusals) {
    RetryInterval = 20;
    RetryCount = 5;
  }
  int adds = 0;
  std::vector<std::wstring> balloons;  // the texts shown, in order

 protected:
  // Takes the place of the call to the real shell. Each request to add the icon is counted,
  // refused ones too. A balloon is recorded only when the icon has been taken, so a text sent too
  // early is missing from the list.
  bool ShellNotify(DWORD action, NOTIFYICONDATAW& data) override {
    if (action != NIM_ADD) {  // a change only to an icon it holds
      if (added_ && (data.uFlags & NIF_INFO)) balloons.push_back(data.szInfo);
      return added_;
    }
    ++adds;
    if (refusals_ > 0) {
      --refusals_;
      return false;
    }
    return added_ = true;
  }

 private:
  int refusals_;
  bool added_ = false;
};

// The icon's new tries come while messages are handled, so a plain Sleep would not let them
// happen. Messages are dispatched until the time is up.
void PumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG message;
  // The difference is unsigned and stays right when the tick count starts again from zero.
  while (GetTickCount() - start < milliseconds) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(5);
  }
}

TEST(TrayIcon, AnIconTheShellRefusesIsAskedForAgainThenGivenUp) {
  // Three refusals and then the accepted try make four requests.
  RefusingShell late(3);
  late.SetVisible(true);
  EXPECT_FALSE(late.Shown());
  PumpFor(300);
  EXPECT_TRUE(late.Shown());
  EXPECT_EQ(late.adds, 4);

  // More refusals than there will ever be tries, so the icon is given up.
  RefusingShell never(1000);
  int givenUp = 0;
  never.OnGiveUp = [&] { ++givenUp; };
  never.SetVisible(true);
  PumpFor(400);
  EXPECT_FALSE(never.Shown());
  EXPECT_EQ(never.adds, 6);  // the first try and five more
  EXPECT_EQ(givenUp, 1);

  // The shell starting again asks for it once more.
  SendMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  // The broadcast has been handled when SendMessageW returns, and no messages are pumped before
  // this check, so it sees just the one new request.
  EXPECT_EQ(never.adds, 7);
}

TEST(TrayIcon, ABalloonAskedForBeforeTheIconIsThereIsShownWhenItIs) {
  RefusingShell late(3);
  late.SetVisible(true);
  // True although there is no icon yet: the balloon is held until there is one. The second call
  // replaces the first, since one balloon is held at a time.
  EXPECT_TRUE(late.ShowBalloon(u"Sundrevel：即将关机", u"first"));
  EXPECT_TRUE(late.ShowBalloon(u"Sundrevel：即将关机", u"計算機將於 22:00:00 关机"));
  EXPECT_TRUE(late.balloons.empty());
  PumpFor(300);
  ASSERT_TRUE(late.Shown());
  EXPECT_EQ(late.balloons, std::vector<std::wstring>{L"計算機將於 22:00:00 关机"}) << "the last one, once";
  // Once shown it is no longer held, so it cannot come a second time.
  EXPECT_FALSE(late.TakeHeldBalloon());

  // One that became pointless meanwhile is dropped.
  RefusingShell dropped(1);
  dropped.SetVisible(true);
  dropped.ShowBalloon(u"Sundrevel：即将关机", u"old news");
  dropped.ForgetBalloon();
  PumpFor(100);
  ASSERT_TRUE(dropped.Shown());
  EXPECT_TRUE(dropped.balloons.empty());

  // A shell that never takes the icon: the one held is handed over with the
  // end of trying, and later ones are refused at once.
  RefusingShell never(1000);
  std::optional<TBalloon> handedOver;
  // Whoever is told of the giving up takes the held balloon over here, and can show its text in
  // another way.
  never.OnGiveUp = [&] { handedOver = never.TakeHeldBalloon(); };
  never.SetVisible(true);
  never.ShowBalloon(u"Sundrevel：即将重启", u"held");
  PumpFor(400);
  ASSERT_TRUE(handedOver);
  EXPECT_EQ(handedOver->title, u"Sundrevel：即将重启");
  EXPECT_EQ(handedOver->text, u"held");
  // After the giving up nothing is held any more; false tells the caller that this balloon will
  // not appear.
  EXPECT_FALSE(never.ShowBalloon(u"Sundrevel：任务已跳过", u"later"));
  EXPECT_FALSE(never.TakeHeldBalloon());
}

// Reads the popup menu that is showing, from inside the program (another
// process cannot), then closes it.
struct MenuReader {
  // Runs as a timer's procedure inside the menu's own message loop, the one place where the test's
  // thread can act while Popup has not returned.
  static void CALLBACK Read(HWND, UINT, UINT_PTR timer, DWORD) {
    // Such a timer repeats until it is killed; one reading is enough.
    KillTimer(nullptr, timer);
    // The window class that Windows uses for popup menus.
    const HWND window = FindWindowW(L"#32768", nullptr);
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    for (int index = 0; index < GetMenuItemCount(menu); ++index) {
      wchar_t text[64] = {};
      GetMenuStringW(menu, static_cast<UINT>(index), text, 64, MF_BYPOSITION);
      const UINT state = GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION);
      // The marks go into the text, so one comparison covers caption, drawing and greying.
      items.push_back(std::wstring(text) + ((state & MF_OWNERDRAW) ? L"" : L" (not drawn)") +
                      ((state & MF_GRAYED) ? L" (greyed)" : L""));
    }
    // Closes the menu, which lets Popup return to the test.
    EndMenu();
  }
  // Static because a timer's procedure is given no pointer of the test's own. It has to be emptied
  // before each use.
  static inline std::vector<std::wstring> items;
};

TEST(PopupMenu, ItsItemsCarryTheirCaptionsForScreenReaders) {
  Host host;
  auto& menu = host.Make<TPopupMenu>();
  menu.Add(u"意见反馈", nullptr);
  TMenuItem& later = menu.Add(u"推迟 10 分钟", nullptr);
  TMenuItem& stop = menu.Add(u"停止任务", nullptr);
  menu.Add(u"退出程序", nullptr);
  int popups = 0;
  // The items are changed at the last moment, as the menu opens: the hidden one must be missing
  // from what is read, the disabled one greyed.
  menu.OnPopup = [&] {
    ++popups;
    later.visible = false;
    stop.enabled = false;
  };
  SetForegroundWindow(host.Handle());
  MenuReader::items.clear();
  // Set before Popup, which does not return while the menu is open. The 300 milliseconds give the
  // menu time to appear.
  SetTimer(nullptr, 0, 300, MenuReader::Read);
  menu.Popup(60, 60);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(MenuReader::items, (std::vector<std::wstring>{L"意见反馈", L"停止任务 (greyed)", L"退出程序"}));
}

TEST(SingleInstance, ASecondCopyComesToNothingUnlessTheFirstEnds) {
  constexpr wchar_t Name[] = L"SundrevelTests.Single";
  std::promise<void> started, done;
  // A thread plays the first copy. It keeps its instance until `done` is set, and `started` makes
  // sure that it has it before the second one is made.
  std::thread first([&] {
    const SingleInstance instance(Name);
    EXPECT_TRUE(instance.IsFirst());
    started.set_value();
    done.get_future().wait();
  });
  started.get_future().wait();
  SingleInstance second(Name);
  EXPECT_FALSE(second.IsFirst());
  // The first copy still runs, so this wait has to end without success.
  EXPECT_FALSE(second.WaitToBeFirst(50));
  done.set_value();
  first.join();
  EXPECT_TRUE(second.WaitToBeFirst(1000)) << "the first copy ended";
}

TEST(Application, TheEndOfTheSessionKeepsWhatMustBeKeptAndEndsWithoutDestroyingAnything) {
  class Watched : public TForm {
   public:
    Watched(TComponent* owner, bool& destroyed) : TForm(owner), destroyed_(destroyed) {}
    ~Watched() override { destroyed_ = true; }

   private:
    bool& destroyed_;
  };
  bool destroyed = false;
  std::vector<std::string> steps;
  TApplication application;
  // The flag is handed on to the form's constructor; its destructor sets it, which shows whether
  // the form was destroyed.
  application.CreateForm<Watched>(destroyed);
  application.OnEndSession = [&] { steps.push_back("stored"); };
  // Replaces the real end of the process, which would end the test run too.
  application.EndProcess = [&] { steps.push_back("ended"); };
  EXPECT_EQ(SendMessageW(application.Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
  SendMessageW(application.Handle(), WM_ENDSESSION, FALSE, 0);  // another program said no
  EXPECT_TRUE(steps.empty());
  SendMessageW(application.Handle(), WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"stored", "ended"}));
  // Checked while the application still exists: the form must have been left alone by the end of
  // the session.
  EXPECT_FALSE(destroyed);

  // Also when keeping it fails: no box holds up the logoff (the failure goes
  // to the debugger output), and the end comes.
  steps.clear();
  std::u16string reported;
  SetErrorReporter([&](const std::u16string& text, const std::u16string&) { reported = text; });
  application.OnEndSession = [] { throw AppError(u"Failed to set data for 'EveryDay'"); };
  SendMessageW(application.Handle(), WM_ENDSESSION, TRUE, 0);
  // The reporter refers to a local variable, so it must not outlive the test.
  SetErrorReporter(nullptr);
  EXPECT_EQ(reported, u"");
  EXPECT_EQ(steps, std::vector<std::string>{"ended"});
}

// Sees every message of a window and leaves each to the window's own handling.
struct Watcher : WindowTarget {
  void WindowMessage(TMessage& message) override {
    seen.push_back(message.Msg);
    // Passes the message on to the system control; without this the edit box would take no text
    // and the test could not read it back.
    message.Result = window.Default(message);
  }
  HostedWindow window;
  std::vector<UINT> seen;
};

TEST(WindowHost, ASystemControlsMessagesComeFirstUntilItGoesWithItsParent) {
  Host host;
  TCreateParams params;
  params.className = L"EDIT";
  params.style = WS_CHILD | WS_VISIBLE;
  params.width = 60;
  params.height = 20;
  params.parent = host.Handle();
  Watcher edit;
  edit.window.CreateSubclassed(edit, params);
  SetWindowTextW(edit.window.Handle(), L"45");
  EXPECT_NE(std::find(edit.seen.begin(), edit.seen.end(), WM_SETTEXT), edit.seen.end());
  wchar_t text[8] = {};
  GetWindowTextW(edit.window.Handle(), text, 8);
  EXPECT_EQ(std::wstring(text), L"45") << "the edit box's own handling ran";

  // Destroying the parent destroys the edit box with it. WM_NCDESTROY is the last message a window
  // gets, so the watcher must have seen it last, and the handle must be empty afterwards.
  DestroyWindow(host.Handle());
  EXPECT_EQ(edit.window.Handle(), nullptr);
  EXPECT_EQ(edit.seen.back(), static_cast<UINT>(WM_NCDESTROY));
  EXPECT_FALSE(host.HandleAllocated());
}

// Counts the texts set on a subclassed window.
struct TextSettings {
  static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto& seen = *reinterpret_cast<TextSettings*>(data);
    if (msg == WM_SETTEXT) ++seen.settings;
    // Hands the message on to the next procedure in the chain, so counting does not change what
    // the edit box does.
    return seen.calls->call(window, msg, wParam, lParam);
  }
  const SubclassCalls* calls;
  int settings = 0;
};

// comctl32 before version 6 has the subclassing calls by ordinal only.
TEST(WindowHost, SubclassingIsFoundByOrdinalWhereTheCallsHaveNoNames) {
  const HMODULE comctl32 = LoadLibraryW(L"comctl32.dll");
  ASSERT_NE(comctl32, nullptr);
  std::vector<std::string> asked;
  // Plays a library that knows no names: each name is noted and refused, each ordinal is noted and
  // looked up in the real library. The list then shows that every call is asked for by name first
  // and by ordinal after that.
  const SubclassCalls calls = FindSubclassCalls([&](const char* nameOrOrdinal) -> FARPROC {
    // An ordinal comes as a small number in place of the pointer, so it must not be read as text.
    if (!IS_INTRESOURCE(nameOrOrdinal)) {
      asked.push_back(nameOrOrdinal);
      return nullptr;
    }
    asked.push_back(std::to_string(reinterpret_cast<ULONG_PTR>(nameOrOrdinal)));
    return GetProcAddress(comctl32, nameOrOrdinal);
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"SetWindowSubclass", "410", "DefSubclassProc", "413",
                                             "RemoveWindowSubclass", "412"}));
  ASSERT_NE(calls.set, nullptr);

  // They are the right ones: a subclassed edit box's messages come here
  // first and then go on to it.
  Host host;
  const UniqueWindow edit(CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 60, 20, host.Handle(), nullptr,
                                          GetModuleHandleW(nullptr), nullptr));
  TextSettings seen{&calls};
  const SUBCLASSPROC procedure = TextSettings::Procedure;
  ASSERT_TRUE(calls.set(edit.get(), procedure, 1, reinterpret_cast<DWORD_PTR>(&seen)));
  SetWindowTextW(edit.get(), L"45");
  wchar_t text[8] = {};
  GetWindowTextW(edit.get(), text, 8);
  EXPECT_EQ(std::wstring(text), L"45");
  EXPECT_TRUE(calls.remove(edit.get(), procedure, 1));
  SetWindowTextW(edit.get(), L"46");
  // The second text came after the removal, so the count stays at one.
  EXPECT_EQ(seen.settings, 1);

  // Neither by name nor by ordinal: none at all.
  const SubclassCalls none = FindSubclassCalls([](const char*) -> FARPROC { return nullptr; });
  EXPECT_EQ(none.set, nullptr);
}

TEST(WindowHost, AWindowThatCannotBeMadeIsAnError) {
  TCreateParams params;
  params.className = L"NoSuchClass";
  Watcher nowhere;
  try {
    // The class is not registered, so no window can come of it. The error must reach the caller,
    // and no handle may be left.
    nowhere.window.CreateSubclassed(nowhere, params);
    ADD_FAILURE() << "no error";
  } catch (const AppError& error) {
    EXPECT_EQ(error.Text(), u"Could not create a window");
  }
  EXPECT_EQ(nowhere.window.Handle(), nullptr);
}

TEST(Application, RunPaintsTheMainFormBeforeTheWorkThatWaitsForIt) {
  class Painting : public TForm {
   public:
    Painting(TComponent* owner, bool& painted) : TForm(owner), painted_(painted) { SetBounds(0, 0, 50, 50); }

   protected:
    void Paint(TCanvas&) override { painted_ = true; }

   private:
    bool& painted_;
  };
  // Once with the form shown and once hidden. Hidden, nothing is painted, but the waiting work
  // must still run: it is what ends Run.
  for (const bool shown : {true, false}) {
    bool painted = false, paintedBefore = false;
    TApplication application;
    application.CreateForm<Painting>(painted);
    application.ShowMainForm = shown;
    application.AfterFirstPaint([&] {
      paintedBefore = painted;
      application.Terminate();
    });
    application.Run();
    EXPECT_EQ(paintedBefore, shown) << (shown ? "shown" : "hidden");
    MSG quit;
    // Takes out a WM_QUIT that may be left in the thread's queue, which would end the next round's
    // loop at once.
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
}

TEST(Application, TheTaskbarButtonTakesTheLastStateAskedFor) {
  TApplication application;
  application.ShowTaskbarButton();
  EXPECT_FALSE(IsWindowVisible(application.Handle())) << "not before the queue is looked at";
  application.ProcessMessages();
  EXPECT_TRUE(IsWindowVisible(application.Handle()));
  application.HideTaskbarButton();
  application.ShowTaskbarButton();
  application.HideTaskbarButton();
  // Three requests have come since the queue was last looked at; the last of them, to hide,
  // decides.
  application.ProcessMessages();
  EXPECT_FALSE(IsWindowVisible(application.Handle()));
}

TEST(ErrorReport, CatchesWhatAHandlerThrows) {
  class Failing : public TCustomControl {
   public:
    using TCustomControl::TCustomControl;
    void WndProc(TMessage& message) override {
      // The exception has to be caught before it leaves the window procedure, since it must not
      // pass through the system's code that called it. The test then finds its text at the
      // reporter, with a full stop added.
      if (message.Msg == WM_APP) throw std::runtime_error("Invalid data type for 'LastTime'");
      TCustomControl::WndProc(message);
    }
  };
  std::u16string text, caption;
  SetErrorReporter([&](const std::u16string& t, const std::u16string& c) {
    text = t;
    caption = c;
  });
  Failing failing(nullptr);
  SendMessageW(failing.Handle(), WM_APP, 0, 0);
  // The reporter writes to this test's local strings, so it is taken away before they are gone.
  SetErrorReporter(nullptr);
  EXPECT_EQ(text, u"Invalid data type for 'LastTime'.");
  EXPECT_EQ(caption, u"controls_tests");
}

}  // namespace
