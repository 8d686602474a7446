// Labels: the due time's two fonts, and text shrunk to fit its room.
#include <gtest/gtest.h>

#include <memory>

#include "Label.h"
#include "Support.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

// The due time's font, on its own or in a label that draws what it cannot
// in Tahoma.
template <typename Label>
std::unique_ptr<Label> DueTimeLabel(std::u16string_view text) {
  auto label = std::make_unique<Label>(nullptr);
  TFont font;
  font.SetName(u"Symbol");
  font.SetHeight(-32);
  font.SetCharset(SYMBOL_CHARSET);
  font.SetStyle(fsBold);
  font.SetColor(clOlive);
  label->Font() = font;
  label->SetCaption(std::u16string(text));
  return label;
}

std::vector<COLORREF> PixelsOf(TLabel& label, int width = 200, int height = 50) {
  const DibCanvas target(width, height, White);
  TCanvas canvas = target.Canvas();
  label.Paint(canvas);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(target.Pixel(x, y));
  }
  return pixels;
}

TEST(DueTimeLabel, DigitsAndColonsDrawExactlyAsInTheSymbolFontAlone) {
  for (const std::u16string_view text : {u"22:00:00", u"9:05:47", u"00:00:00"}) {
    const auto plain = DueTimeLabel<TLabel>(text);
    const auto mixed = DueTimeLabel<TMixedFontLabel>(text);
    EXPECT_EQ(mixed->Width(), plain->Width());
    EXPECT_EQ(mixed->Height(), plain->Height());
    EXPECT_EQ(PixelsOf(*mixed), PixelsOf(*plain)) << std::string(text.begin(), text.end());
  }
}

TEST(DueTimeLabel, LettersAndChineseComeFromAFontThatHasThem) {
  // "PM" alone is drawn just as Tahoma draws it, not as Symbol's Greek.
  auto mixed = DueTimeLabel<TMixedFontLabel>(u"PM");
  auto tahoma = DueTimeLabel<TLabel>(u"PM");
  TFont font = tahoma->Font();
  font.SetName(u"Tahoma");
  font.SetCharset(DEFAULT_CHARSET);
  tahoma->Font() = font;
  EXPECT_EQ(PixelsOf(*mixed), PixelsOf(*tahoma));
  auto greek = DueTimeLabel<TLabel>(u"PM");
  EXPECT_NE(PixelsOf(*mixed), PixelsOf(*greek));

  // A whole clock time is as wide as its two parts, on one baseline.
  auto time = DueTimeLabel<TMixedFontLabel>(u"10:17:15 PM");
  EXPECT_EQ(time->Width(), DueTimeLabel<TLabel>(u"10:17:15 ")->Width() + tahoma->Width());
  auto chinese = DueTimeLabel<TMixedFontLabel>(u"下午 10:17:15");
  EXPECT_GT(chinese->Width(), DueTimeLabel<TLabel>(u" 10:17:15")->Width() + 40);
}

TEST(DueTimeLabel, ShrinksToItsRoomAroundTheSameMiddle) {
  struct Case {
    std::u16string_view text;
    int room;
    bool shrinks;
  };
  const Case cases[] = {{u"22:00:00", 132, false}, {u"10:17:15 PM", 132, true}, {u"下午 10:17:15", 132, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    auto label = DueTimeLabel<TMixedFontLabel>(c.text);
    const int fullHeight = label->Height();
    const int fullBox = label->ShrinkToWidth(c.room, 32);
    EXPECT_EQ(fullBox, fullHeight);
    EXPECT_LE(label->Width(), c.room);
    EXPECT_EQ(label->Font().Height() > -32, c.shrinks);
    EXPECT_EQ(label->Height() < fullHeight, c.shrinks);
    if (c.shrinks) {
      EXPECT_GT(label->Width(), c.room - 20) << "no smaller than it needs to be";
    }
  }
}

}  // namespace
