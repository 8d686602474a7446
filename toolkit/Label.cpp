#include "Label.h"

#include <uxtheme.h>

#include "Canvas.h"
#include "WideText.h"

namespace {

constexpr UINT TextFormat = DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX;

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
  const HDC dc = MeasuringDc();
  const SelectedObject font(dc, Font().Handle());
  const std::wstring text = Wide(Caption());
  RECT extent{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, TextFormat | DT_CALCRECT);
  SetBounds(Left(), Top(), extent.right, extent.bottom);
}

void TLabel::Paint(TCanvas& canvas) {
  const HDC dc = canvas.Handle();
  if (!ThemesActive()) {
    canvas.BrushColor = Color();
    canvas.FillRect(ClientRect());
  }
  const SavedDcState saved(dc);
  SelectObject(dc, Font().Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font().Color()));
  const std::wstring text = Wide(Caption());
  RECT area = ClientRect().ToRECT();
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, TextFormat);
}
