/*
 * Keeps a panel's alignment, bevels and border, and insets the area left for its children by them.
 * Changing a bevel or the border realigns the children, while changing the alignment only
 * repaints.
 */
#include "Panel.h"

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  SetBounds(0, 0, 185, 41);
  SetParentBackground(true);
}

void TCustomPanel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut bevel) {
  bevelInner_ = bevel;
  Realign();
}

void TCustomPanel::SetBevelOuter(TBevelCut bevel) {
  bevelOuter_ = bevel;
  Realign();
}

void TCustomPanel::SetBevelWidth(int width) {
  bevelWidth_ = width;
  Realign();
}

void TCustomPanel::SetBorderWidth(int width) {
  borderWidth_ = width;
  Realign();
}

void TCustomPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.exStyle |= WS_EX_CONTROLPARENT;
}

// Each bevel other than bvNone, bvSpace included, adds the bevel width to every side. A border of
// 2 with both bevels at width 1 gives 2 + 1 + 1 = 4; the defaults give 1.
void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  int inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  rect = {rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset};
}

void TCustomPanel::BoundsChanged(const TRect& old) {
  TCustomControl::BoundsChanged(old);
  if (old.Width() != Width() || old.Height() != Height()) Invalidate();
}
