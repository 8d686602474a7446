#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Control.h"

// A line of text on its parent, sized to the text from its top-left corner.
// Under visual styles it paints no background, so the parent shows through;
// otherwise it fills its rectangle with its colour first.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  void Paint(TCanvas& canvas) override;

  // The font's character height, in pixels, brought down from `fullHeight`
  // until the text is no wider than `width` (and no lower than 8 pixels).
  // Returns the label's height at the full size.
  int ShrinkToWidth(int width, int fullHeight);

 protected:
  void TextChanged() override;
  void FontChanged() override;
  // The text's width and height as drawn.
  virtual SIZE TextExtent() const;
  // Draws the text with its top-left corner at the origin.
  virtual void DrawCaption(HDC dc) const;

 private:
  void AdjustSize();
};

// A label in a font whose letters are not letters, such as Symbol, whose
// letters are Greek: the digits and the punctuation of a clock time are
// drawn in its font, every other character in FallbackFace, a font that has
// it, at the same size and style, on the same baseline. A text of digits
// and punctuation alone draws exactly as a plain label's.
class TMixedFontLabel : public TLabel {
 public:
  explicit TMixedFontLabel(TComponent* owner);

  void SetFallbackFace(std::u16string face);

 protected:
  void FontChanged() override;
  SIZE TextExtent() const override;
  void DrawCaption(HDC dc) const override;

 private:
  struct Run {
    std::u16string_view text;
    const TFont* font;
  };
  std::vector<Run> Runs() const;

  std::u16string fallbackFace_ = u"Tahoma";
  TFont fallback_;
};
