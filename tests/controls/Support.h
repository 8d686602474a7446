#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Canvas.h"
#include "Handles.h"
#include "Picture.h"

struct Rgba {
  std::uint8_t r, g, b, a = 255;
};

// A PNG file of the given pixels, encoded by GDI+.
std::vector<std::uint8_t> MakePng(int width, int height, const std::function<Rgba(int x, int y)>& pixel);

// A picture holding that PNG.
std::unique_ptr<TPicture> PictureOf(int width, int height, const std::function<Rgba(int x, int y)>& pixel);

// Each frame of a four-frame strip in one solid colour.
std::unique_ptr<TPicture> StripOf(int frameWidth, int height, const Rgba (&frames)[4]);

// A canvas over a 32-bit bitmap whose pixels can be read back.
class DibCanvas {
 public:
  DibCanvas(int width, int height, COLORREF fill);
  TCanvas Canvas() const { return TCanvas(dc_.get()); }
  COLORREF Pixel(int x, int y) const;

 private:
  int width_;
  std::uint32_t* bits_ = nullptr;
  UniqueDc dc_;
  UniqueBitmap bitmap_;
  SelectedObject selection_;
};

// The colour of a window's pixel on the screen, after it has painted.
COLORREF WindowPixel(HWND window, int x, int y);

// Lets the window's pending messages run.
void PumpMessages();

constexpr COLORREF Rgb(const Rgba& c) { return RGB(c.r, c.g, c.b); }
