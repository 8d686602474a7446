#include "ug_imgTitle.h"

TImgTitle::TImgTitle(TComponent* owner) : TImgPanel(owner) {}

void TImgTitle::SetIcon(const TIcon& icon) {
  Ficon.Assign(icon);
  Repaint();
}

// Integer division truncates toward zero, so a very low title puts the
// icon's top above the edge.
TRect TImgTitle::IconRect(int height) {
  return {8, (height - 16) / 2, 24, height / 2 + 8};
}

TRect TImgTitle::CaptionRect(TAlignment alignment, int width, int height) {
  switch (alignment) {
    case taLeftJustify: return {24, 0, width - 150, height};
    case taCenter: return {120, 0, width - 120, height};
    default: return {};
  }
}

void TImgTitle::Paint(TCanvas& canvas) {
  TImgPanel::Paint(canvas);
  if (!Ficon.Empty()) DrawIconOnBackground(canvas, IconRect(Height()), Ficon);
  const TRect caption = CaptionRect(Alignment(), Width(), Height());
  if (Alignment() == taLeftJustify) DrawTextLeft(canvas, caption, Caption(), Font());
  if (Alignment() == taCenter) DrawTextCenter(canvas, caption, Caption(), Font());
}
