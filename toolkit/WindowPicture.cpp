/*
 * Keeps an off-screen bitmap and a region of what in it must be drawn again. A paint calls
 * Prepare, narrows the clipping with ClipToStale, draws, then calls CountDrawn while that clipping
 * is still set. MarkStale adds to the region between paints. A shared list of the live device
 * contexts lets IsPicture recognise them.
 */
#include "WindowPicture.h"

#include <algorithm>
#include <vector>

namespace {

// The pictures there are now: a handful, one per window that has painted.
std::vector<HDC>& Pictures() {
  static std::vector<HDC> pictures;
  return pictures;
}

UniqueRegion RegionOf(const TRect& area) {
  return UniqueRegion(CreateRectRgn(area.Left, area.Top, area.Right, area.Bottom));
}

}  // namespace

WindowPicture::~WindowPicture() {
  Release();
}

HDC WindowPicture::Prepare(HDC screen, SIZE size) {
  if (dc_ && size.cx == size_.cx && size.cy == size_.cy) return dc_.get();
  Release();
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  UniqueDc dc(CreateCompatibleDC(screen));
  // Made like the screen, not like the new memory context, which starts with a monochrome bitmap
  // and would give a monochrome picture.
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen, size.cx, size.cy));
  UniqueRegion stale = RegionOf({0, 0, size.cx, size.cy});
  if (!dc || !bitmap || !stale) return nullptr;
  Pictures().push_back(dc.get());  // may throw: nothing is kept yet
  dc_ = std::move(dc);
  bitmap_ = std::move(bitmap);
  selection_.emplace(dc_.get(), bitmap_.get());
  stale_ = std::move(stale);
  size_ = size;
  return dc_.get();
}

void WindowPicture::MarkStale(const TRect& area) {
  if (!stale_ || area.Width() <= 0 || area.Height() <= 0) return;
  const UniqueRegion changed = RegionOf(area);
  if (changed) CombineRgn(stale_.get(), stale_.get(), changed.get(), RGN_OR);
}

void WindowPicture::MarkAllStale() {
  MarkStale({0, 0, size_.cx, size_.cy});
}

void WindowPicture::Release() {
  // Taken off the list before the context is deleted, as Windows may reuse the handle value for
  // another one.
  if (dc_) std::erase(Pictures(), dc_.get());
  // A bitmap cannot be deleted while it is selected into a context.
  selection_.reset();
  stale_.reset();
  bitmap_.reset();
  dc_.reset();
  size_ = {};
}

// The region the picture is clipped to; without any clipping (0), the
// whole picture.
UniqueRegion WindowPicture::Clipping() const {
  UniqueRegion clip = RegionOf({0, 0, size_.cx, size_.cy});
  if (clip && GetClipRgn(dc_.get(), clip.get()) == -1) clip.reset();
  return clip;
}

bool WindowPicture::ClipToStale() {
  if (!dc_) return false;
  const UniqueRegion area = Clipping();
  // NULLREGION and the lower ERROR both mean nothing to draw. Clipped to columns 0 to 100 with 50
  // to 150 stale, 50 to 100 remain.
  if (!area || CombineRgn(area.get(), area.get(), stale_.get(), RGN_AND) <= NULLREGION) return false;
  SelectClipRgn(dc_.get(), area.get());
  return true;
}

void WindowPicture::CountDrawn() {
  if (!dc_) return;
  // Subtracts the clipping as it is now; with none set, the whole picture counts as drawn.
  if (const UniqueRegion drawn = Clipping()) CombineRgn(stale_.get(), stale_.get(), drawn.get(), RGN_DIFF);
}

bool WindowPicture::IsPicture(HDC dc) {
  const auto& pictures = Pictures();
  return std::find(pictures.begin(), pictures.end(), dc) != pictures.end();
}
