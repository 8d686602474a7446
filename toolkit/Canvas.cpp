/*
 * Draws with GDI on a borrowed device context, and makes bitmaps that have a memory context of
 * their own to draw on.
 */
#include "Canvas.h"

TRect TCanvas::ClipRect() const {
  RECT clip{};
  GetClipBox(dc_, &clip);
  return TRect::From(clip);
}

void TCanvas::FillRect(const TRect& rect) const {
  const UniqueBrush brush(CreateSolidBrush(ColorToRGB(BrushColor)));
  const RECT area = rect.ToRECT();
  ::FillRect(dc_, &area, brush.get());
}

void TCanvas::Draw(int x, int y, const TIcon& icon) const {
  // Zero sizes without DI_DEFAULTSIZE mean the icon's own size.
  if (!icon.Empty()) DrawIconEx(dc_, x, y, icon.Handle(), 0, 0, 0, nullptr, DI_NORMAL);
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) const {
  const SavedDcState saved(dc_);
  SetStretchBltMode(dc_, COLORONCOLOR);
  StretchBlt(dc_, rect.Left, rect.Top, rect.Width(), rect.Height(), bitmap.Canvas().Handle(), 0, 0,
             bitmap.Width(), bitmap.Height(), SRCCOPY);
}

namespace {

HBITMAP ScreenCompatibleBitmap(int width, int height) {
  // A new memory context holds a monochrome bitmap, and one made compatible with it would be
  // monochrome too; the screen's context gives the colours.
  const WindowDc screen(nullptr);
  return CreateCompatibleBitmap(screen.get(), width, height);
}

}  // namespace

TBitmap::TBitmap(int width, int height)
    : width_(width),
      height_(height),
      dc_(CreateCompatibleDC(nullptr)),
      bitmap_(ScreenCompatibleBitmap(width, height)),
      selection_(dc_.get(), bitmap_.get()) {}
