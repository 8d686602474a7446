#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Gdiplus.h"

// A picture file decoded by GDI+ into 32-bit ARGB, and the rectangles of it
// cut out for drawing, each kept once made.
class DecodedPicture {
 public:
  // None when GDI+ cannot read the file; AppError when no memory can be had
  // for it.
  static std::unique_ptr<DecodedPicture> Decode(const std::vector<std::uint8_t>& file);

  explicit DecodedPicture(std::unique_ptr<Gdiplus::Bitmap> whole);

  // The rectangle as a bitmap of its own (the whole picture is the decoded
  // bitmap itself); none when it does not lie within the picture.
  Gdiplus::Bitmap* Part(const Gdiplus::Rect& area);
  // The rectangle copied for a partial repaint; none when it does not lie
  // within the picture. Only the last one is kept: the area that changed
  // once, such as a label's text, is often the next to change.
  Gdiplus::Bitmap* Crop(const Gdiplus::Rect& area);

 private:
  struct Cut {
    Gdiplus::Rect area;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
  };

  std::unique_ptr<Gdiplus::Bitmap> whole_;
  std::vector<Cut> cuts_;
  Cut crop_{Gdiplus::Rect(), nullptr};
};
