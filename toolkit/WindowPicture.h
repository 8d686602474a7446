#pragma once

#include <windows.h>

#include <optional>

#include "Handles.h"
#include "Types.h"

// The picture of a top-level window's client area, off the screen: every
// control of the window draws its part into it, and each paint copies what
// it covers to the screen in one go. It is kept from paint to paint, and
// remembers what in it no longer shows what the controls would draw (the
// stale part): only that is drawn again, so a repaint of an unchanged
// window is a copy. Coordinates are those of the window's client area.
class WindowPicture {
 public:
  WindowPicture() = default;
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
  ~WindowPicture();

  // The picture's device context for a client area of `size`, made like
  // `screen` the first time and again whenever the size differs, wholly
  // stale then; none when it cannot be made.
  HDC Prepare(HDC screen, SIZE size);
  bool Made() const { return static_cast<bool>(dc_); }
  HDC Dc() const { return dc_.get(); }
  SIZE Size() const { return size_; }

  // What `area` shows has changed.
  void MarkStale(const TRect& area);
  void MarkAllStale();
  // Nothing of the window shows for now (it is hidden, or the screen
  // changed): the picture goes until the next paint.
  void Release();

  // Narrows the picture's clipping to the stale part of the area it is
  // clipped to now; false when none of it is stale.
  bool ClipToStale();
  // What the picture is clipped to has been drawn: it is stale no more.
  void CountDrawn();

  // Whether `dc` is a window's picture: what is drawn there reaches the
  // screen composed already.
  static bool IsPicture(HDC dc);

 private:
  UniqueRegion Clipping() const;

  SIZE size_{};
  UniqueDc dc_;
  UniqueBitmap bitmap_;
  std::optional<SelectedObject> selection_;  // goes before the bitmap
  UniqueRegion stale_;
};
