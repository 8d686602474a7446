/*
 * Draws a title in layers, each over the last: the panel's picture, the icon, then the caption.
 * The layout functions depend only on their arguments and the DPI scale.
 */
#include "ug_imgTitle.h"

#include "Dpi.h"

TImgTitle::TImgTitle(TComponent* owner) : TImgPanel(owner) {}

void TImgTitle::SetIcon(const TIcon& icon) {
  Ficon.Assign(icon);
  Repaint();
}

// Integer division truncates toward zero, so a very low title puts the
// icon's top above the edge.
TRect TImgTitle::IconRect(int height) {
  const int side = Scaled(16), left = Scaled(8);
  // At 96 DPI a height of 30 gives top 7 and bottom 23.
  return {left, (height - side) / 2, left + side, height / 2 + side / 2};
}

TRect TImgTitle::CaptionRect(TAlignment alignment, int width, int height) {
  switch (alignment) {
    case taLeftJustify: return {Scaled(24), 0, width - Scaled(150), height};
    // Equal margins keep the text centred on the whole title: a width of 400 at 96 DPI leaves 120
    // to 280.
    case taCenter: return {Scaled(120), 0, width - Scaled(120), height};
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
