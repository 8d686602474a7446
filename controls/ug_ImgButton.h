#pragma once

#include "Control.h"
#include "Picture.h"
#include "gGdipublic.h"

// A push button without a window, drawn from a strip of four frames:
// normal, mouse over, pressed, disabled. It takes the size of one frame.
class Timgbutton : public TGraphicControl {
 public:
  explicit Timgbutton(TComponent* owner);

  const TPicture& Picture() const { return Fpicture; }
  // Copies the picture (none empties it) and takes its frame size.
  void SetPicture(const TPicture* picture);

  // The button's own enabled flag; the toolkit's stays as it is.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);

  // Whether the caption is drawn over the frame; seen at the next paint.
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool show) { FShowCaption = show; }

  // 3 disabled, 2 pressed, 1 under the mouse, 0 otherwise.
  int FrameIndex() const;

  void Paint(TCanvas& canvas) override;
  void WndProc(TMessage& message) override;

 private:
  void PictureChanged();
  void SizeToFrame();

  TPicture Fpicture;
  TGdiPic Fpainter;  // the picture, decoded once
  bool FEnabled = true;
  bool FMouseDown = false;
  bool FmouseIn = false;
  bool FShowCaption = false;
};
