/*
 * Draws text with the centring and left-aligned routines and judges it by the pixels left behind.
 * Each drawing goes onto a fresh white canvas of one fixed size, which is copied into an Ink, so
 * two drawings can be compared whole or searched for their outermost rows and columns. Line breaks
 * and ellipses are recognised from the height and place of the ink, not from any reported measure.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Gdiplus.h"
#include "Support.h"
#include "WideText.h"
#include "gGdipublic.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr int Width = 200, Height = 40;

TFont FontOf(const std::u16string& name, int height, unsigned style = 0) {
  TFont font;
  font.SetName(name);
  font.SetHeight(height);
  font.SetStyle(style);
  return font;
}

// The pixels that text left on a white canvas, row by row.
struct Ink {
  std::vector<COLORREF> pixels;
  bool At(int x, int y) const { return pixels[y * Width + x] != White; }
  int Count() const { return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](COLORREF p) { return p != White; })); }
  bool operator==(const Ink&) const = default;
};

// Draws on a new canvas and copies every pixel out before the canvas goes, so the result stands
// alone. The pixels are pushed row by row because At looks up y * Width + x.
template <typename Draw>
Ink InkOf(Draw draw) {
  const DibCanvas target(Width, Height, White);
  draw(target.Canvas());
  Ink ink;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) ink.pixels.push_back(target.Pixel(x, y));
  }
  return ink;
}

Ink Centred(std::u16string_view text, const TFont& font, TRect rect = {0, 0, Width, Height}) {
  return InkOf([&](const TCanvas& canvas) { DrawTextCenter(canvas, rect, text, font); });
}

Ink Left(std::u16string_view text, const TFont& font, TRect rect = {0, 0, Width, Height}) {
  return InkOf([&](const TCanvas& canvas) { DrawTextLeft(canvas, rect, text, font); });
}

TEST(Text, TheWindowTextColourDrawsAsItsStoredValue) {
  const TFont font = FontOf(u"Tahoma", -36);  // clWindowText, 0xFF000008
  const Ink ink = Centred(u"IIII", font);
  // The low three bytes of 0xFF000008 are read as a COLORREF, whose lowest byte is red, hence
  // RGB(8, 0, 0).
  EXPECT_GT(std::count(ink.pixels.begin(), ink.pixels.end(), RGB(8, 0, 0)), 20);
  // Blending white with RGB(8, 0, 0) in grey steps keeps green equal to blue in every pixel;
  // subpixel smoothing would set them apart.
  EXPECT_EQ(std::count_if(ink.pixels.begin(), ink.pixels.end(),
                          [](COLORREF p) { return p != White && (GetGValue(p) != GetBValue(p)); }),
            0);
}

TEST(Text, ABoldFontDrawsRegular) {
  EXPECT_EQ(Centred(u"Sundrevel", FontOf(u"Tahoma", -16, fsBold)),
            Centred(u"Sundrevel", FontOf(u"Tahoma", -16)));
}

TEST(Text, AnUnknownFamilyDrawsInTheGenericSansSerif) {
  wchar_t generic[LF_FACESIZE] = {};
  // Stops the test here if there is no such family, as the next line uses the pointer.
  ASSERT_NE(Gdiplus::FontFamily::GenericSansSerif(), nullptr);
  Gdiplus::FontFamily::GenericSansSerif()->GetFamilyName(generic);
  const Ink fallback = Centred(u"Sundrevel", FontOf(u"No Such Family", -16));
  EXPECT_GT(fallback.Count(), 0);
  EXPECT_EQ(fallback, Centred(u"Sundrevel", FontOf(Utf16(generic), -16)));
}

TEST(Text, AnEmptyTextDrawsNothing) {
  EXPECT_EQ(Left(u"", FontOf(u"Tahoma", -16)).Count(), 0);
  EXPECT_EQ(Centred(u"", FontOf(u"Tahoma", -16)).Count(), 0);
}

// Rows with ink, from the first to the last.
std::pair<int, int> InkRows(const Ink& ink, int fromX, int toX) {
  // Without ink these starting values come back as {40, -1}, and callers test for a second value
  // of -1 to say that a strip is empty.
  int top = Height, bottom = -1;
  for (int y = 0; y < Height; ++y) {
    for (int x = fromX; x < toX; ++x) {
      if (ink.At(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return {top, bottom};
}

bool RunningUnderWine() {
  // Wine's ntdll exports this function and that of Windows does not.
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The last column with ink in the box, or -1.
int LastInkColumn(const Ink& ink, const TRect& box) {
  int last = -1;
  for (int x = box.Left; x < box.Right; ++x) {
    // Columns are visited from left to right, so the last assignment is the rightmost column with
    // ink.
    for (int y = 0; y < Height; ++y) last = ink.At(x, y) ? x : last;
  }
  return last;
}

constexpr std::u16string_view TooLong = u"WWWW WWWW WWWW WWWW WWWW";

TEST(Text, LeftTextTooLongStaysOnOneLineAndEndsInAnEllipsis) {
  const TRect box{0, 0, 150, Height};
  const Ink ink = Left(TooLong, FontOf(u"Tahoma", -16), box);
  const auto [top, bottom] = InkRows(ink, 0, Width);
  // A second line would lie a whole line height lower and push the distance past 16 rows.
  EXPECT_LT(bottom - top, 16) << "one line";
  EXPECT_EQ(InkRows(ink, box.Right, Width).second, -1) << "nothing beyond the box";
  const int last = LastInkColumn(ink, box);
  if (RunningUnderWine()) {
    // Wine's GDI+ cuts the line at a word and draws no ellipsis: it ends in
    // a capital, as high as the rest.
    EXPECT_EQ(InkRows(ink, last - 2, last + 1).first, top);
  } else {
    // The dots sit on the baseline, well below the top of the capitals.
    EXPECT_GT(InkRows(ink, last - 1, last + 1).first, top + (bottom - top) / 2);
  }
}

TEST(Text, CentredTextNeverWrapsNorEndsInAnEllipsis) {
  // The box leaves 50 columns free on either side, so that text spilling over either edge would
  // show.
  const TRect box{50, 0, 150, Height};
  const Ink ink = Centred(TooLong, FontOf(u"Tahoma", -16), box);
  const auto [top, bottom] = InkRows(ink, 0, Width);
  EXPECT_LT(bottom - top, 16) << "one line";
  EXPECT_EQ(InkRows(ink, 0, box.Left).second, -1);
  EXPECT_EQ(InkRows(ink, box.Right, Width).second, -1);
  // It ends in a capital, as high as the rest, not in dots.
  const int last = LastInkColumn(ink, box);
  // Looks at the last three columns of ink: a capital there reaches the top row of the line, while
  // dots would start far lower.
  EXPECT_EQ(InkRows(ink, last - 2, last + 1).first, top);
}

}  // namespace
