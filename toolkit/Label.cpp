#include "Label.h"

#include <uxtheme.h>

#include "Canvas.h"
#include "WideText.h"

namespace {

constexpr UINT TextFormat = DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX;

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
  const WindowDc screen(nullptr);
  const SelectedObject font(screen.get(), Font().Handle());
  const std::wstring text = Wide(Caption());
  RECT extent{0, 0, 0, 0};
  DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &extent, TextFormat | DT_CALCRECT);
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
