/*
 * Turns the bytes of a picture file into 32-bit pixels that both GDI and GDI+ can draw from.
 * Decode passes the bytes through a memory stream and a GDI+ bitmap; MakePixels must then set up
 * the DIB section before CopyPixelsOf can fill it. After that, Part and Crop lend out GDI+ bitmaps
 * the picture owns, while Opaque and CopyTo use the DIB section directly.
 */
#include "DecodedPicture.h"

#include <objidl.h>

#include <cstring>

#include "Error.h"
#include "Handles.h"

namespace {

using StreamPtr = ComPtr<IStream>;

// A COM stream over a movable global block holding `bytes`; the stream
// owns the block. Nothing when the stream cannot be made.
StreamPtr StreamOver(const std::vector<std::uint8_t>& bytes) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) throw AppError(u"Could not allocate memory for image");
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK || !stream) {
    // With no stream made, nothing else owns the block, so it is freed here.
    GlobalFree(block);
    return nullptr;
  }
  StreamPtr owned(stream);
  owned->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  // Writing left the position at the end; reading must start at the first byte.
  const LARGE_INTEGER start{};
  owned->Seek(start, STREAM_SEEK_SET, nullptr);
  return owned;
}

// A copy of `area` of the source in 32-bit ARGB, or none.
std::unique_ptr<Gdiplus::Bitmap> CopyOf(Gdiplus::Bitmap& source, const Gdiplus::Rect& area) {
  std::unique_ptr<Gdiplus::Bitmap> copy(source.Clone(area, PixelFormat32bppARGB));
  if (!copy || copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return copy;
}

}  // namespace

std::unique_ptr<DecodedPicture> DecodedPicture::Decode(const std::vector<std::uint8_t>& file) {
  const StreamPtr stream = StreamOver(file);
  if (!stream) return nullptr;
  // The pixels are copied out: the decoded bitmap reads from the stream.
  Gdiplus::Bitmap decoded(stream.get(), FALSE);
  if (decoded.GetLastStatus() != Gdiplus::Ok) return nullptr;
  std::unique_ptr<DecodedPicture> picture(new DecodedPicture);
  if (!picture->MakePixels(static_cast<int>(decoded.GetWidth()), static_cast<int>(decoded.GetHeight()))) {
    return nullptr;
  }
  if (!picture->CopyPixelsOf(decoded)) return nullptr;
  return picture;
}

bool DecodedPicture::MakePixels(int width, int height) {
  BITMAPINFO info{};
  // The negative height puts the top row first, so row y starts at pixels_ + y * width_; at 32
  // bits a pixel the rows need no padding.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  dib_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  dc_.reset(CreateCompatibleDC(nullptr));
  if (!dib_ || !dc_) return false;
  selection_.emplace(dc_.get(), dib_.get());
  pixels_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  // Wraps the DIB's memory without copying it, so pixels filled in later show through whole_.
  whole_ = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppARGB,
                                             reinterpret_cast<BYTE*>(pixels_));
  return whole_->GetLastStatus() == Gdiplus::Ok;
}

bool DecodedPicture::CopyPixelsOf(Gdiplus::Bitmap& decoded) {
  const Gdiplus::Rect all(0, 0, width_, height_);
  Gdiplus::BitmapData locked{};
  if (decoded.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &locked) != Gdiplus::Ok) {
    return false;
  }
  // Row by row, as the stride GDI+ reports may differ from width_ * 4.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(pixels_ + y * width_, static_cast<const std::uint8_t*>(locked.Scan0) + y * locked.Stride,
                width_ * sizeof(std::uint32_t));
  }
  decoded.UnlockBits(&locked);
  return true;
}

Gdiplus::Bitmap* DecodedPicture::Crop(const Gdiplus::Rect& area) {
  // A new area destroys the bitmap handed out before. A failed copy is kept as a null bitmap, so
  // the next call tries again.
  if (!crop_.bitmap || !crop_.area.Equals(area)) crop_ = {area, CopyOf(*whole_, area)};
  return crop_.bitmap.get();
}

Gdiplus::Bitmap* DecodedPicture::Part(const Gdiplus::Rect& area) {
  if (area.X == 0 && area.Y == 0 && area.Width == static_cast<INT>(whole_->GetWidth()) &&
      area.Height == static_cast<INT>(whole_->GetHeight())) {
    return whole_.get();
  }
  for (const Cut& cut : cuts_) {
    if (cut.area.Equals(area)) return cut.bitmap.get();
  }
  auto copy = CopyOf(*whole_, area);
  if (!copy) return nullptr;
  // Growing the vector moves only the owning pointers, so bitmaps handed out earlier stay valid.
  cuts_.push_back({area, std::move(copy)});
  return cuts_.back().bitmap.get();
}

bool DecodedPicture::Opaque(const Gdiplus::Rect& area) const {
  // The loop reads memory directly, so bounds come first. Right and bottom are exclusive: in a
  // picture 100 wide, X 75 with Width 25 ends at 100 and passes.
  if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 || area.GetRight() > width_ ||
      area.GetBottom() > height_) {
    return false;
  }
  for (int y = area.Y; y < area.GetBottom(); ++y) {
    const std::uint32_t* row = pixels_ + y * width_;
    for (int x = area.X; x < area.GetRight(); ++x) {
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

// SRCCOPY does not blend by alpha, so this matches a GDI+ draw only where Opaque holds.
void DecodedPicture::CopyTo(HDC dc, int x, int y, const Gdiplus::Rect& area) const {
  BitBlt(dc, x, y, area.Width, area.Height, dc_.get(), area.X, area.Y, SRCCOPY);
}
