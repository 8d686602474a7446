#pragma once

#include "WinControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A container with a caption alignment, bevels and a border. It starts at
// 185 x 41 in clBtnFace with a raised outer bevel, and erases with what its
// parent draws under it.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* owner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);

  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut bevel);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut bevel);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);

 protected:
  // Tab and the arrow keys reach the controls inside.
  void CreateParams(TCreateParams& params) override;
  // Leaves out the border and the bevels.
  void AdjustClientRect(TRect& rect) override;
  // A change of size repaints the whole panel, not only what it gained.
  void BoundsChanged(const TRect& old) override;

 private:
  TAlignment alignment_ = taCenter;
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
};
