#pragma once

#include "Control.h"
#include "FocusProxy.h"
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

  // The button can be reached from the keyboard (Tab, Shift+Tab, its access
  // key) and pressed with Space or Enter; screen readers find it as a push
  // button of that name. Its place in the order of Tab is the order in
  // which buttons are made focusable. While it has the focus, a mark is
  // drawn round it: a circle, or a rounded rectangle.
  // `host` holds the stand-in (and so its place in that order): the
  // button's parent unless given.
  void MakeFocusable(std::u16string name, bool round, TWinControl* host = nullptr);
  // The name changes with the caption, as the start button's does.
  void SetFocusName(std::u16string name);

  void Paint(TCanvas& canvas) override;
  void WndProc(TMessage& message) override;

 private:
  void PictureChanged();
  void SizeToFrame();

  TPicture Fpicture;
  TGdiPic Fpainter;  // the picture, decoded once
  TFocusProxy* Fproxy = nullptr;
  bool Ffocused = false;
  bool FroundFocus = true;
  bool FEnabled = true;
  bool FMouseDown = false;
  bool FmouseIn = false;
  bool FShowCaption = false;
};
