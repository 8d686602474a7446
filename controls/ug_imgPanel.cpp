/*
 * Paints a panel as an optional colour fill with a picture over it. When Fpicture reports a
 * change, the painter reloads from it, so Paint draws from the painter's copy and asks Fpicture
 * only whether there is a graphic.
 */
#include "ug_imgPanel.h"

TImgPanel::TImgPanel(TComponent* owner) : TCustomPanel(owner) {
  Fpicture.OnChange = [this] { PictureChanged(); };
  SetParent(owner ? owner->AsWinControl() : nullptr);
}

void TImgPanel::SetPicture(const TPicture* picture) {
  Fpicture.Assign(picture);
  Repaint();
}

void TImgPanel::SetDrawStyle(TDrawStyle style) {
  FDrawStyle = style;
  Repaint();
}

void TImgPanel::PictureChanged() {
  Fpainter.LoadFrompicture(Fpicture);
  Repaint();
}

void TImgPanel::CreateParams(TCreateParams& params) {
  TCustomPanel::CreateParams(params);
  params.exStyle |= WS_EX_TRANSPARENT;
}

void TImgPanel::AdjustClientRect(TRect& rect) {
  TCustomPanel::AdjustClientRect(rect);
  rect = ClientRect();
}

void TImgPanel::Paint(TCanvas& canvas) {
  // clBtnFace means no fill: what the canvas already holds stays visible behind the picture.
  if (Color() != clBtnFace) {
    canvas.BrushColor = Color();
    canvas.FillRect(ClientRect());
  }
  if (Fpicture.Graphic()) Fpainter.DrawRect(canvas, ClientRect(), FDrawStyle);
}
