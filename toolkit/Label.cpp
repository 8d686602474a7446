/*
 * Draws a single line of text and keeps the label's bounds equal to the text's measured size. A
 * new text or font goes through AdjustSize, which asks the virtual TextExtent; Paint prepares the
 * background and colour, then calls the virtual DrawCaption. The mixed-font label overrides both,
 * cutting the caption into runs of one font each. Measuring and drawing must use the same format
 * flags and the same runs, or the text would not fit its bounds.
 */
#include "Label.h"

#include <uxtheme.h>

#include <algorithm>

#include "Canvas.h"
#include "WideText.h"

namespace {

constexpr UINT TextFormat = DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX;
constexpr int SmallestHeight = 8;

// Text is measured on a device context of the screen's kind that is kept:
// the screen's own would be a round trip to the window system each time.
HDC MeasuringDc() {
  static const UniqueDc dc(CreateCompatibleDC(nullptr));
  return dc.get();
}

// Whether visual styles are in use for this program.
bool ThemesActive() {
  return IsThemeActive() && IsAppThemed();
}

}  // namespace

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
}

void TLabel::TextChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::AdjustSize() {
  const SIZE extent = TextExtent();
  SetBounds(Left(), Top(), extent.cx, extent.cy);
}

SIZE TLabel::TextExtent() const {
  const HDC dc = MeasuringDc();
  // The kept device context outlives the label, so the label's font must not stay selected in it.
  const SelectedObject font(dc, Font().Handle());
  const std::wstring text = Wide(Caption());
  RECT extent{0, 0, 0, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, TextFormat | DT_CALCRECT);
  return {extent.right, extent.bottom};
}

// Relies on Width() and Height() following each change of font height. The first guess is
// proportional: at height 40, a text 200 wide that must fit 150 is tried at 40 * 150 / 200 = 30.
// Glyph widths don't scale exactly, so the loop then goes down a pixel at a time until the text
// fits or the height reaches 8.
int TLabel::ShrinkToWidth(int width, int fullHeight) {
  const auto setHeight = [this](int height) {
    // A negative font height means the height of the characters; a positive one would include the
    // internal leading.
    if (Font().Height() == -height) return;  // the font it has: nothing to make again
    TFont font = Font();
    font.SetHeight(-height);
    Font() = font;
  };
  setHeight(fullHeight);
  // Taken before any shrinking, so the caller can place the smaller text within the full-size
  // height.
  const int fullBox = Height();
  if (Width() > width) {
    int height = std::max(fullHeight * width / Width(), SmallestHeight);
    setHeight(height);
    while (Width() > width && height > SmallestHeight) setHeight(--height);
  }
  return fullBox;
}

void TLabel::Paint(TCanvas& canvas) {
  const HDC dc = canvas.Handle();
  if (!ThemesActive()) {
    canvas.BrushColor = Color();
    canvas.FillRect(ClientRect());
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font().Color()));
  DrawCaption(dc);
}

void TLabel::DrawCaption(HDC dc) const {
  SelectObject(dc, Font().Handle());
  const std::wstring text = Wide(Caption());
  RECT area = ClientRect().ToRECT();
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, TextFormat);
}

namespace {

// What a symbol font draws as a clock time needs it.
bool InSymbolFont(char16_t c) {
  return (c >= u'0' && c <= u'9') || std::u16string_view(u" :.,/-").find(c) != std::u16string_view::npos;
}

struct RunMetrics {
  int width, ascent, descent;
};

RunMetrics Measure(HDC dc, std::u16string_view text, const TFont& font) {
  const SelectedObject selected(dc, font.Handle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const std::wstring wide = Wide(text);
  RECT extent{0, 0, 0, 0};
  ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &extent, TextFormat | DT_CALCRECT);
  return {extent.right, metrics.tmAscent, metrics.tmDescent};
}

}  // namespace

TMixedFontLabel::TMixedFontLabel(TComponent* owner) : TLabel(owner) {}

void TMixedFontLabel::SetFallbackFace(std::u16string face) {
  fallbackFace_ = std::move(face);
  FontChanged();
}

void TMixedFontLabel::FontChanged() {
  // The fallback font is rebuilt before the base class is called, because that measures the text
  // and would otherwise use the old size and style.
  fallback_ = Font();
  fallback_.SetName(fallbackFace_);
  // The copied font may carry the symbol character set, which could make Windows choose a symbol
  // font in place of the named face.
  fallback_.SetCharset(DEFAULT_CHARSET);
  TLabel::FontChanged();
}

// Cuts the caption wherever the font changes: "12:30 PM" gives "12:30 " in the label's font and
// "PM" in the fallback. The runs hold views and font pointers, not copies, so they must not be
// kept past a change of caption or font.
std::vector<TMixedFontLabel::Run> TMixedFontLabel::Runs() const {
  std::vector<Run> runs;
  const std::u16string_view text = Caption();
  std::size_t start = 0;
  // Goes one past the last character to close the final run; an empty caption never enters the
  // loop.
  for (std::size_t at = 1; at <= text.size(); ++at) {
    if (at < text.size() && InSymbolFont(text[at]) == InSymbolFont(text[start])) continue;
    runs.push_back({text.substr(start, at - start), InSymbolFont(text[start]) ? &Font() : &fallback_});
    start = at;
  }
  return runs;
}

// The height is the largest ascent plus the largest descent, which can exceed that of either font:
// 12 + 3 and 10 + 5 give 12 + 5 = 17.
SIZE TMixedFontLabel::TextExtent() const {
  const HDC dc = MeasuringDc();
  int width = 0, ascent = 0, descent = 0;
  for (const Run& run : Runs()) {
    const RunMetrics metrics = Measure(dc, run.text, *run.font);
    width += metrics.width;
    ascent = std::max(ascent, metrics.ascent);
    descent = std::max(descent, metrics.descent);
  }
  // Without runs there are no metrics to add up, so the plain label's measurement is used.
  if (Caption().empty()) return TLabel::TextExtent();
  return {width, ascent + descent};
}

// Each run on the baseline of the tallest.
void TMixedFontLabel::DrawCaption(HDC dc) const {
  const std::vector<Run> runs = Runs();
  std::vector<RunMetrics> metrics;
  int ascent = 0;
  for (const Run& run : runs) {
    metrics.push_back(Measure(dc, run.text, *run.font));
    ascent = std::max(ascent, metrics.back().ascent);
  }
  int x = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SelectObject(dc, runs[i].font->Handle());
    const std::wstring text = Wide(runs[i].text);
    // With ascents of 12 and 10, the runs start at 0 and 2, which puts both baselines at 12.
    RECT area{x, ascent - metrics[i].ascent, x + metrics[i].width, Height()};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, TextFormat);
    x += metrics[i].width;
  }
}
