#pragma once

#include "Icon.h"
#include "ug_imgPanel.h"

// A title bar for a borderless window: its picture, an optional 16 x 16
// icon at the left and the caption, left-aligned or centred (right-aligned
// shows no caption). It draws with its parent's font.
class TImgTitle : public TImgPanel {
 public:
  explicit TImgTitle(TComponent* owner);

  const TIcon& Icon() const { return Ficon; }
  // Copies the icon and redraws at once.
  void SetIcon(const TIcon& icon);

  // Where the icon and the caption go in a title of the given size.
  static TRect IconRect(int height);
  static TRect CaptionRect(TAlignment alignment, int width, int height);

 protected:
  void Paint(TCanvas& canvas) override;

 private:
  TIcon Ficon;
};
