// The window's kept picture: every control of a window paints into one
// off-screen picture, made once per size, and a repaint shows exactly what
// painting every control anew shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Label.h"
#include "Support.h"
#include "fakes/FakePlatform.h"
#include "gGdipublic.h"
#include "ug_ImgButton.h"
#include "ug_imgPanel.h"

namespace {

constexpr Rgba Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Yellow{255, 255, 0}, Clear{0, 0, 0, 0};
constexpr Rgba HalfBlue{0, 0, 255, 128};
constexpr DWORD ForcedRepaint = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN;

// Counts the bitmaps this program makes, by putting a counter in place of
// CreateCompatibleBitmap in the exe's imports (the toolkit calls it from
// there) while it lives.
class BitmapCounter {
 public:
  BitmapCounter() : slot_(ImportSlot()) {
    if (slot_) Replace(reinterpret_cast<void*>(&Counting));
    count_ = 0;
  }
  ~BitmapCounter() {
    if (slot_) Replace(original_);
  }
  BitmapCounter(const BitmapCounter&) = delete;
  BitmapCounter& operator=(const BitmapCounter&) = delete;

  bool Hooked() const { return slot_ != nullptr; }
  int Made() const { return count_; }

 private:
  using Create = HBITMAP(WINAPI*)(HDC, int, int);

  static HBITMAP WINAPI Counting(HDC dc, int width, int height) {
    ++count_;
    return reinterpret_cast<Create>(original_)(dc, width, height);
  }

  // The exe's import address of gdi32's CreateCompatibleBitmap.
  static void** ImportSlot() {
    auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const void* const wanted =
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"gdi32.dll"), "CreateCompatibleBitmap"));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name; ++module) {
      for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk); thunk->u1.Function;
           ++thunk) {
        if (reinterpret_cast<void*>(thunk->u1.Function) == wanted) {
          original_ = reinterpret_cast<void*>(thunk->u1.Function);
          return reinterpret_cast<void**>(&thunk->u1.Function);
        }
      }
    }
    return nullptr;
  }

  void Replace(void* function) {
    DWORD old = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
    *slot_ = function;
    VirtualProtect(slot_, sizeof *slot_, old, &old);
  }

  void** slot_;
  static inline void* original_ = nullptr;
  static inline int count_ = 0;
};

// A top-level window, white, with overlapping controls: a panel whose
// picture is see-through on the left; a label mostly under the panel; on
// the panel a button that reaches past the panel's edge; and a second
// panel, half see-through on the left, over part of the button. Each made
// at `left`, so that two can stand side by side.
class Scene : public TCustomControl {
 public:
  // `change` comes before the first paint.
  explicit Scene(int left, void (*change)(Scene&) = nullptr) : TCustomControl(nullptr) {
    SetBounds(left, 40, 200, 120);
    SetColor(clWhite);
    panel.SetBounds(10, 10, 120, 80);
    const auto background = PictureOf(12, 8, [](int x, int y) { return x < 4 ? Clear : (y < 4 ? Green : Red); });
    panel.SetPicture(background.get());
    label.SetParent(this);
    label.SetBounds(2, 60, 0, 0);
    label.SetCaption(u"Sundrevel 12:34");
    TFont font = label.Font();
    font.SetColor(clPurple);
    label.Font() = font;
    button.SetParent(&panel);
    button.SetBounds(100, 30, 0, 0);
    const Rgba frames[4] = {Blue, Yellow, Red, Green};
    button.SetPicture(StripOf(30, 20, frames).get());
    inner.SetBounds(95, 40, 24, 30);
    inner.SetPicture(PictureOf(4, 4, [](int x, int) { return x < 2 ? HalfBlue : Yellow; }).get());
    if (change) change(*this);
    Handle();
    UpdateWindow(Handle());
  }

  // Every pixel of the client area as the screen shows it, after the paint
  // that is due.
  std::vector<COLORREF> Shot() {
    RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const WindowDc dc(Handle());
    std::vector<COLORREF> pixels;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) pixels.push_back(GetPixel(dc.get(), x, y));
    }
    return pixels;
  }

  TImgPanel& panel = Make<TImgPanel>();
  TLabel& label = Make<TLabel>();
  Timgbutton& button = Make<Timgbutton>();
  TImgPanel& inner = panel.Make<TImgPanel>();
};

HBITMAP KeptBitmap(const TWinControl& control) {
  return static_cast<HBITMAP>(GetCurrentObject(control.Picture().Dc(), OBJ_BITMAP));
}

// The first differing pixel, as "x,y: shown, expected", or "".
std::string FirstDifference(const std::vector<COLORREF>& shown, const std::vector<COLORREF>& expected,
                            int width) {
  if (shown.size() != expected.size()) return "sizes differ";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != expected[i]) {
      return std::to_string(i % width) + "," + std::to_string(i / width) + ": " + std::to_string(shown[i]) +
             " instead of " + std::to_string(expected[i]);
    }
  }
  return "";
}

// Both drawing roads: the pictures were composed off-screen, a bitmap each,
// below Vista.
class KeptPicture : public testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override { SetDrawingWindowsVersion(&version_); }
  void TearDown() override { SetDrawingWindowsVersion(nullptr); }

 private:
  FixedWindowsVersion version_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(BelowAndFromVista, KeptPicture, testing::Values(5u, 6u),
                         [](const auto& road) { return "Windows" + std::to_string(road.param); });

TEST_P(KeptPicture, IsMadeOncePerSizeAndEveryControlPaintsIntoIt) {
  const BitmapCounter bitmaps;
  if (!bitmaps.Hooked()) GTEST_SKIP() << "skipped: CreateCompatibleBitmap is not among the exe's imports";
  Scene scene(40);
  EXPECT_EQ(bitmaps.Made(), 1) << "one picture for the window, its child windows and its controls";
  const HBITMAP kept = KeptBitmap(scene);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(KeptBitmap(scene.inner), kept) << "a child window paints into its top-level window's picture";

  for (int i = 0; i < 3; ++i) RedrawWindow(scene.Handle(), nullptr, nullptr, ForcedRepaint);
  scene.button.SetEnabled(false);  // a control that changes is drawn again, into the same picture
  scene.Shot();
  EXPECT_EQ(bitmaps.Made(), 1) << "forced repaints and a change make no new bitmap";
  EXPECT_EQ(KeptBitmap(scene), kept);

  scene.SetBounds(scene.Left(), scene.Top(), 240, 130);
  scene.Shot();
  EXPECT_EQ(bitmaps.Made(), 2) << "a new size, a new picture";
  EXPECT_EQ(scene.Picture().Size().cx, 240);
  EXPECT_EQ(scene.Picture().Size().cy, 130);
}

struct Change {
  const char* what;
  void (*change)(Scene&);
};

// What may change in a scene once it has painted.
const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"nothing changed", [](Scene&) {}},
      {"a label's text", [](Scene& s) { s.label.SetCaption(u"23:59"); }},
      {"a button's frame", [](Scene& s) { s.button.SetEnabled(false); }},
      {"a child window's picture",
       [](Scene& s) { s.inner.SetPicture(PictureOf(2, 2, [](int, int) { return Green; }).get()); }},
      {"the panel's picture, under the child window",
       [](Scene& s) { s.panel.SetPicture(PictureOf(2, 2, [](int, int) { return Blue; }).get()); }},
      {"a child window moved", [](Scene& s) { s.inner.SetBounds(20, 20, 24, 30); }},
      {"a child window hidden", [](Scene& s) { s.inner.SetVisible(false); }},
      {"a button hidden", [](Scene& s) { s.button.SetVisible(false); }},
      {"the window's colour", [](Scene& s) { s.SetColor(clRed); }},
  };
  return changes;
}

// Both panels drawn by the window itself.
void MakeWindowless(Scene& scene) {
  scene.panel.SetWindowless(true);
  scene.inner.SetWindowless(true);
}

// A fresh window in the end state is what painting every control anew shows.
TEST_P(KeptPicture, ShowsWhatPaintingEveryControlAnewShows) {
  for (const auto& c : Changes()) {
    SCOPED_TRACE(c.what);
    Scene kept(40);
    c.change(kept);
    RedrawWindow(kept.Handle(), nullptr, nullptr, ForcedRepaint);
    Scene fresh(300, c.change);
    const std::vector<COLORREF> expected = fresh.Shot();
    EXPECT_EQ(FirstDifference(kept.Shot(), expected, kept.Width()), "");

    // Scribbled over on the screen, then repainted: the picture comes back.
    {
      const WindowDc dc(kept.Handle());
      const UniqueBrush black(CreateSolidBrush(RGB(0, 0, 0)));
      const RECT all{0, 0, kept.Width(), kept.Height()};
      FillRect(dc.get(), &all, black.get());
    }
    RedrawWindow(kept.Handle(), nullptr, nullptr, ForcedRepaint);
    EXPECT_EQ(FirstDifference(kept.Shot(), expected, kept.Width()), "") << "after a forced repaint";
  }
}

// Windowless panels show, before and after each change, exactly what the
// same panels with windows of their own show; and the window has no other.
TEST_P(KeptPicture, WindowlessPanelsShowAsPanelsWithWindows) {
  for (const auto& c : Changes()) {
    SCOPED_TRACE(c.what);
    Scene windowless(40, MakeWindowless);
    EXPECT_EQ(GetWindow(windowless.Handle(), GW_CHILD), nullptr) << "the panels have no windows";
    c.change(windowless);
    Scene windowed(300, c.change);
    EXPECT_EQ(FirstDifference(windowless.Shot(), windowed.Shot(), windowless.Width()), "");
  }
}

// The mouse reaches, in its own coordinates, the control it is over on a
// windowless panel: the button, under the inner panel the inner panel, and
// the panel itself where nothing lies on it. The button is pressed with the
// capture on the window it is drawn on.
TEST(WindowlessPanel, TheMouseReachesWhatLiesUnderItInItsOwnCoordinates) {
  Scene scene(40, MakeWindowless);
  std::vector<std::string> moves;
  const auto tell = [&moves](const char* who) {
    return [&moves, who](TShiftState, int x, int y) {
      moves.push_back(std::string(who) + " " + std::to_string(x) + "," + std::to_string(y));
    };
  };
  scene.panel.OnMouseMove = tell("panel");
  scene.inner.OnMouseMove = tell("inner");
  scene.button.OnMouseMove = tell("button");
  int clicks = 0;
  scene.button.OnClick = [&clicks] { ++clicks; };
  const auto send = [&scene](UINT message, int x, int y) {
    SendMessageW(scene.Handle(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
  };

  send(WM_MOUSEMOVE, 115, 45);
  EXPECT_EQ(scene.button.FrameIndex(), 1) << "the mouse is over the button";
  send(WM_LBUTTONDOWN, 115, 45);
  EXPECT_EQ(scene.button.FrameIndex(), 2) << "pressed";
  EXPECT_EQ(GetCapture(), scene.Handle());
  send(WM_LBUTTONUP, 116, 46);
  EXPECT_EQ(clicks, 1);
  send(WM_MOUSEMOVE, 115, 60);
  EXPECT_EQ(scene.button.FrameIndex(), 0) << "the inner panel lies over the button";
  send(WM_MOUSEMOVE, 20, 20);
  EXPECT_EQ(moves, (std::vector<std::string>{"button 5,5", "inner 10,10", "panel 10,10"}));
}

// What changes while the window is hidden shows when it comes back.
TEST_P(KeptPicture, ChangesWhileHiddenShowWhenTheWindowComesBack) {
  Scene kept(40);
  kept.SetVisible(false);
  EXPECT_FALSE(kept.Picture().Made()) << "a hidden window keeps no picture";
  kept.label.SetCaption(u"0:00:01");
  kept.button.SetEnabled(false);
  kept.SetVisible(true);
  Scene fresh(300, [](Scene& s) {
    s.label.SetCaption(u"0:00:01");
    s.button.SetEnabled(false);
  });
  EXPECT_EQ(FirstDifference(kept.Shot(), fresh.Shot(), kept.Width()), "");
}

// The overlaps are drawn as each window and control stands: through the
// panel's clear part shows the window's face without the label under it;
// the button is cut at its panel's edge; the child window over the button
// shows its parent's face under its half see-through part, not the button.
TEST(KeptPicture, OverlappingControlsShowAsEachStands) {
  Scene scene(40);
  RedrawWindow(scene.Handle(), nullptr, nullptr, ForcedRepaint);
  const WindowDc dc(scene.Handle());
  bool labelLeftOfPanel = false;
  for (int y = 60; y < 76; ++y) {
    for (int x = 2; x < 10; ++x) labelLeftOfPanel |= GetPixel(dc.get(), x, y) != RGB(255, 255, 255);
  }
  ASSERT_TRUE(labelLeftOfPanel) << "the label shows left of the panel";
  for (int y = 60; y < 76; ++y) {
    for (int x = 10; x < 38; ++x) {
      ASSERT_EQ(GetPixel(dc.get(), x, y), RGB(255, 255, 255)) << "no label through the panel, at " << x << "," << y;
    }
  }
  EXPECT_EQ(GetPixel(dc.get(), 70, 20), Rgb(Green)) << "the panel";
  EXPECT_EQ(GetPixel(dc.get(), 115, 45), Rgb(Blue)) << "the button, on the panel";
  EXPECT_EQ(GetPixel(dc.get(), 135, 45), RGB(255, 255, 255)) << "the button, cut at the panel's edge";
  EXPECT_EQ(GetPixel(dc.get(), 120, 70), Rgb(Yellow)) << "the child window";
  const COLORREF half = GetPixel(dc.get(), 112, 58);  // half blue over the panel's red, not the button's blue
  EXPECT_GT(GetRValue(half), 100);
  EXPECT_GT(GetBValue(half), 100);
}

}  // namespace
