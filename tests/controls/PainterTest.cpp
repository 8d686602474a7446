#include <gtest/gtest.h>

#include <cstdlib>

#include "Support.h"
#include "fakes/FakePlatform.h"
#include "gGdipublic.h"
#include "ug_ImgButton.h"
#include "ug_imgPanel.h"

namespace {

constexpr Rgba Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Yellow{255, 255, 0},
    Black{0, 0, 0}, Magenta{255, 0, 255};
constexpr COLORREF White = RGB(255, 255, 255);

bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Runs a test body on both drawing roads: composed off-screen below
// Windows 6, straight on the canvas from 6 on.
class DrawingRoad : public testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override { SetDrawingWindowsVersion(&version_); }
  void TearDown() override { SetDrawingWindowsVersion(nullptr); }

 private:
  FixedWindowsVersion version_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(BelowAndFromVista, DrawingRoad, testing::Values(5u, 6u),
                         [](const auto& road) { return "Windows" + std::to_string(road.param); });

TEST_P(DrawingRoad, NormalScalesTheWholePictureIntoAnyRectangle) {
  // 20 x 10 into 120 x 40: six times wider, four times higher.
  const auto picture = PictureOf(20, 10, [](int x, int) { return x < 10 ? Red : Blue; });
  const DibCanvas target(140, 60, White);
  DrawPicture(target.Canvas(), {10, 5, 130, 45}, *picture, DSNormal);
  for (const POINT red : {POINT{20, 25}, POINT{58, 12}, POINT{58, 38}}) {
    EXPECT_EQ(target.Pixel(red.x, red.y), Rgb(Red)) << red.x << "," << red.y;
  }
  for (const POINT blue : {POINT{82, 12}, POINT{120, 25}, POINT{82, 38}}) {
    EXPECT_EQ(target.Pixel(blue.x, blue.y), Rgb(Blue)) << blue.x << "," << blue.y;
  }
  for (const POINT outside : {POINT{9, 25}, POINT{130, 25}, POINT{70, 4}, POINT{70, 45}}) {
    EXPECT_EQ(target.Pixel(outside.x, outside.y), White) << outside.x << "," << outside.y;
  }
}

TEST_P(DrawingRoad, StretchKeepsTheEndThirdsAndNeverShowsTheLeftOverColumn) {
  // 100 columns: thirds of 33, and column 66 between the middle and the end.
  const auto picture = PictureOf(100, 10, [](int x, int) {
    return x < 33 ? Red : x < 66 ? Green : x == 66 ? Black : Blue;
  });
  const DibCanvas target(220, 60, White);
  DrawPicture(target.Canvas(), {10, 0, 210, 50}, *picture, DSStretch);
  struct Span {
    int from, to;
    COLORREF colour;
  };
  // Away from the ends of each piece, where scaling blends the edge.
  for (const Span& span : {Span{11, 41, Rgb(Red)}, Span{48, 172, Rgb(Green)}, Span{178, 208, Rgb(Blue)}}) {
    for (int x = span.from; x <= span.to; ++x) EXPECT_EQ(target.Pixel(x, 25), span.colour) << "x " << x;
  }
  for (int x = 10; x < 210; ++x) {
    for (const int y : {1, 25, 48}) EXPECT_FALSE(Near(target.Pixel(x, y), RGB(0, 0, 0), 60)) << x << "," << y;
  }
  EXPECT_EQ(target.Pixel(25, 50), White);
}

TEST_P(DrawingRoad, AFrameIsItsQuarterOfTheStrip) {
  const Rgba frames[4] = {Red, Green, Blue, Yellow};
  const auto strip = StripOf(20, 19, frames);
  for (int index = 0; index < 4; ++index) {
    const DibCanvas target(20, 19, White);
    DrawPictureIndex(target.Canvas(), {0, 0, 20, 19}, *strip, index);
    for (int x = 1; x < 19; ++x) EXPECT_EQ(target.Pixel(x, 9), Rgb(frames[index])) << "frame " << index << " x " << x;
  }
  // An 81-pixel strip still has 20-pixel frames: its last column never shows.
  const auto wide = PictureOf(81, 19, [&](int x, int) { return x == 80 ? Magenta : frames[x / 20]; });
  const DibCanvas target(20, 19, White);
  DrawPictureIndex(target.Canvas(), {0, 0, 20, 19}, *wide, 3);
  for (int x = 0; x < 20; ++x) EXPECT_FALSE(Near(target.Pixel(x, 9), RGB(255, 0, 255), 80)) << x;
}

TEST_P(DrawingRoad, HalfTransparentPixelsBlendOverTheCanvas) {
  const auto picture = PictureOf(10, 10, [](int, int) { return Rgba{255, 0, 0, 128}; });
  const DibCanvas target(30, 30, RGB(0, 0, 255));
  DrawPicture(target.Canvas(), {5, 5, 25, 25}, *picture, DSNormal);
  EXPECT_TRUE(Near(target.Pixel(15, 15), RGB(128, 0, 127), 3)) << std::hex << target.Pixel(15, 15);
  EXPECT_EQ(target.Pixel(2, 2), RGB(0, 0, 255));
}

// Every pixel of these pictures differs from its neighbours.
Rgba Pattern(int x, int y) {
  return {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7), static_cast<std::uint8_t>(x * y)};
}

// What ships: each control keeps its painter, and a window that changes in
// part is painted in part. Scribbled over and repainted in one rectangle,
// the panel's background and a button half inside the rectangle come back
// exactly, pixel for pixel, and nothing outside it is touched.
TEST_P(DrawingRoad, APartialRepaintThroughTheKeptPainterRestoresExactlyItsPart) {
  class Host : public TCustomControl {
   public:
    Host() : TCustomControl(nullptr) {
      SetBounds(40, 40, 60, 50);
      Handle();
    }
  } host;
  auto& panel = host.Make<TImgPanel>();
  panel.SetBounds(0, 0, 60, 50);
  panel.SetPicture(PictureOf(60, 50, Pattern).get());  // at its own size, as the main window's
  auto& button = host.Make<Timgbutton>();
  button.SetParent(&panel);
  button.SetBounds(10, 20, 0, 0);
  button.SetPicture(PictureOf(80, 19, [](int x, int y) { return Pattern(y, x % 20); }).get());
  host.SetVisible(true);
  UpdateWindow(host.Handle());
  const COLORREF beforeOutside = WindowPixel(panel.Handle(), 5, 5);

  const RECT part{18, 12, 44, 33};  // over the right half of the button
  {
    const WindowDc dc(panel.Handle());
    const UniqueBrush black(CreateSolidBrush(RGB(0, 0, 0)));
    const RECT scribble{0, 0, 60, 50};
    FillRect(dc.get(), &scribble, black.get());
  }
  InvalidateRect(panel.Handle(), &part, FALSE);
  UpdateWindow(panel.Handle());
  const WindowDc dc(panel.Handle());
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      const bool onButton = x >= 10 && x < 30 && y >= 20 && y < 39;
      const COLORREF expected = onButton ? Rgb(Pattern(y - 20, (x - 10) % 20)) : Rgb(Pattern(x, y));
      ASSERT_EQ(GetPixel(dc.get(), x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(GetPixel(dc.get(), 5, 5), RGB(0, 0, 0)) << "outside the part, untouched";
  EXPECT_NE(beforeOutside, RGB(0, 0, 0));
}

// Drawn at its own size, the opaque part of a picture is copied as it is
// and the half-transparent part still blends over the canvas, whichever of
// them the area being painted covers, and nothing outside that area changes.
TEST_P(DrawingRoad, AnAreaRepaintedAtTheOwnSizeCopiesOnlyWhatIsOpaque) {
  const auto picture = PictureOf(20, 10, [](int x, int y) { return x < 10 ? Pattern(x, y) : Rgba{255, 0, 0, 128}; });
  TGdiPic painter;
  painter.LoadFrompicture(*picture);
  const COLORREF canvasBlue = RGB(0, 0, 255);
  for (const RECT area : {RECT{2, 2, 8, 8}, RECT{12, 2, 18, 8}, RECT{6, 3, 14, 7}}) {
    const DibCanvas target(20, 10, canvasBlue);
    IntersectClipRect(target.Canvas().Handle(), area.left, area.top, area.right, area.bottom);
    painter.DrawRect(target.Canvas(), {0, 0, 20, 10}, DSNormal);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 20; ++x) {
        const COLORREF shown = target.Pixel(x, y);
        const bool painted = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
        const auto where = testing::Message() << "area from " << area.left << " at " << x << "," << y;
        if (!painted) {
          EXPECT_EQ(shown, canvasBlue) << where;
        } else if (x < 10) {
          EXPECT_EQ(shown, Rgb(Pattern(x, y))) << where;
        } else {
          EXPECT_TRUE(Near(shown, RGB(128, 0, 127), 3)) << where << " " << std::hex << shown;
        }
      }
    }
  }
}

TEST(Painter, AnEmptyPictureDrawsNothing) {
  const TPicture empty;
  const DibCanvas target(10, 10, White);
  DrawPicture(target.Canvas(), {0, 0, 10, 10}, empty, DSNormal);
  DrawPictureIndex(target.Canvas(), {0, 0, 10, 10}, empty, 1);
  const TGdiPic neverLoaded;
  neverLoaded.DrawRect(target.Canvas(), {0, 0, 10, 10}, DSStretch);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(target.Pixel(x, x), White);
}

// A graphic that saves a 32 x 32 PNG but reports a width of 0.
class ZeroWidthGraphic : public TGraphic {
 public:
  explicit ZeroWidthGraphic(std::vector<std::uint8_t> png) : png_(std::move(png)) {}
  int Width() const override { return 0; }
  int Height() const override { return 5; }
  void SaveToStream(std::vector<std::uint8_t>& stream) const override {
    stream.insert(stream.end(), png_.begin(), png_.end());
  }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<ZeroWidthGraphic>(png_); }

 private:
  std::vector<std::uint8_t> png_;
};

TEST(Painter, APictureOfWidthZeroIsDrawnFromSixteenBySixteen) {
  TPicture picture;
  picture.SetGraphic(std::make_unique<ZeroWidthGraphic>(
      MakePng(32, 32, [](int x, int y) { return x < 16 && y < 16 ? Red : Blue; })));
  TGdiPic painter;
  painter.LoadFrompicture(picture);
  EXPECT_EQ(painter.Width(), 16);
  EXPECT_EQ(painter.Height(), 16);
  const DibCanvas target(32, 32, White);
  painter.DrawRect(target.Canvas(), {0, 0, 32, 32}, DSNormal);
  EXPECT_EQ(target.Pixel(4, 4), Rgb(Red));
  EXPECT_EQ(target.Pixel(28, 28), Rgb(Red));
}

}  // namespace
