#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Gdiplus.h"
#include "Handles.h"

// A picture file decoded by GDI+ into 32-bit ARGB, and the rectangles of it
// cut out for drawing, each kept once made. The pixels live in a DIB
// section, so that where the picture is opaque plain GDI can copy them.
class DecodedPicture {
 public:
  // None when GDI+ cannot read the file; AppError when no memory can be had
  // for it.
  static std::unique_ptr<DecodedPicture> Decode(const std::vector<std::uint8_t>& file);

  // The rectangle as a bitmap of its own (the whole picture is the decoded
  // bitmap itself); none when it does not lie within the picture.
  Gdiplus::Bitmap* Part(const Gdiplus::Rect& area);
  // The rectangle copied for a partial repaint; none when it does not lie
  // within the picture. Only the last one is kept: the area that changed
  // once, such as a label's text, is often the next to change.
  Gdiplus::Bitmap* Crop(const Gdiplus::Rect& area);

  // Whether the rectangle lies within the picture and every pixel of it is
  // opaque.
  bool Opaque(const Gdiplus::Rect& area) const;
  // Copies the rectangle's pixels as they are to (x, y) of `dc`.
  void CopyTo(HDC dc, int x, int y, const Gdiplus::Rect& area) const;

 private:
  DecodedPicture() = default;
  // The DIB section for a picture of that size, with GDI+'s bitmap over it.
  bool MakePixels(int width, int height);
  bool CopyPixelsOf(Gdiplus::Bitmap& decoded);

  struct Cut {
    Gdiplus::Rect area;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
  };

  int width_ = 0;
  int height_ = 0;
  std::uint32_t* pixels_ = nullptr;  // the DIB's, top row first
  UniqueDc dc_;
  UniqueBitmap dib_;
  std::optional<SelectedObject> selection_;  // goes before the DIB
  std::unique_ptr<Gdiplus::Bitmap> whole_;   // over the DIB's pixels: goes first
  std::vector<Cut> cuts_;
  Cut crop_{Gdiplus::Rect(), nullptr};
};
