#pragma once

#include "Panel.h"
#include "Picture.h"
#include "gGdipublic.h"

// A panel whose face is one picture, scaled into its client area by its
// draw style. Other controls sit on it. It has a window of its own unless
// made windowless.
class TImgPanel : public TCustomPanel {
 public:
  // The owner, when it is a windowed control, becomes the parent at once.
  explicit TImgPanel(TComponent* owner);

  const TPicture& Picture() const { return Fpicture; }
  // Copies the picture (none empties it) and redraws at once.
  void SetPicture(const TPicture* picture);

  TDrawStyle DrawStyle() const { return FDrawStyle; }
  void SetDrawStyle(TDrawStyle style);

 protected:
  void CreateParams(TCreateParams& params) override;
  // Aligned children get the whole client area, whatever the bevels.
  void AdjustClientRect(TRect& rect) override;
  // The fill (unless Color is clBtnFace), then the picture.
  void Paint(TCanvas& canvas) override;

 private:
  void PictureChanged();

  TDrawStyle FDrawStyle = DSNormal;
  TPicture Fpicture;
  TGdiPic Fpainter;  // the picture, decoded once
};
