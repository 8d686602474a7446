#include "DecodedPicture.h"

#include <objidl.h>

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
    GlobalFree(block);
    return nullptr;
  }
  StreamPtr owned(stream);
  owned->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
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
  // The copy is the bitmap's own: the decoded one reads from the stream.
  Gdiplus::Bitmap decoded(stream.get(), FALSE);
  if (decoded.GetLastStatus() != Gdiplus::Ok) return nullptr;
  const Gdiplus::Rect whole(0, 0, static_cast<INT>(decoded.GetWidth()),
                            static_cast<INT>(decoded.GetHeight()));
  auto copy = CopyOf(decoded, whole);
  if (!copy) return nullptr;
  return std::make_unique<DecodedPicture>(std::move(copy));
}

DecodedPicture::DecodedPicture(std::unique_ptr<Gdiplus::Bitmap> whole) : whole_(std::move(whole)) {}

Gdiplus::Bitmap* DecodedPicture::Crop(const Gdiplus::Rect& area) {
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
  cuts_.push_back({area, std::move(copy)});
  return cuts_.back().bitmap.get();
}
