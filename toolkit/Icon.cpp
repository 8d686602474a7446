#include "Icon.h"

void TIcon::SetHandle(HICON icon) {
  handle_.reset(icon);
  width_ = height_ = 0;
  ICONINFO info{};
  if (icon && GetIconInfo(icon, &info)) {
    const UniqueBitmap mask(info.hbmMask), color(info.hbmColor);
    BITMAP bitmap{};
    GetObjectW(info.hbmMask, sizeof bitmap, &bitmap);
    width_ = bitmap.bmWidth;
    // A monochrome icon keeps its AND and XOR masks one above the other.
    height_ = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
  }
  if (OnChange) OnChange();
}

void TIcon::Assign(const TIcon& source) {
  SetHandle(source.Empty() ? nullptr : CopyIcon(source.Handle()));
}
