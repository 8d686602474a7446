#pragma once

#include <windows.h>

#include "Handles.h"
#include "Icon.h"
#include "Types.h"

class TBitmap;

// Drawing on a device context that someone else owns.
class TCanvas {
 public:
  explicit TCanvas(HDC dc) : dc_(dc) {}

  HDC Handle() const { return dc_; }
  // The area being painted, in this canvas's coordinates.
  TRect ClipRect() const;

  TColor BrushColor = clWhite;
  void FillRect(const TRect& rect) const;

  // The icon at its own size, with its transparency.
  void Draw(int x, int y, const TIcon& icon) const;
  // The bitmap scaled into `rect`, opaque.
  void StretchDraw(const TRect& rect, const TBitmap& bitmap) const;

 private:
  HDC dc_;
};

// A bitmap in the screen's format, with its own device context.
class TBitmap {
 public:
  TBitmap(int width, int height);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TCanvas Canvas() const { return TCanvas(dc_.get()); }

 private:
  int width_;
  int height_;
  UniqueDc dc_;
  UniqueBitmap bitmap_;
  SelectedObject selection_;  // first to go: the bitmap is deleted unselected
};
