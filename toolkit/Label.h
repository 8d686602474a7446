#pragma once

#include "Control.h"

// A line of text on its parent, sized to the text from its top-left corner.
// Under visual styles it paints no background, so the parent shows through;
// otherwise it fills its rectangle with its colour first.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  void Paint(TCanvas& canvas) override;

 protected:
  void TextChanged() override;
  void FontChanged() override;

 private:
  void AdjustSize();
};
