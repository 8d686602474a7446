#pragma once

#include "Dpi.h"
#include "Label.h"
#include "WinControl.h"

// Puts a control of a window's layout in its parent, at a place and size
// given in pixels of a 96-DPI screen.
inline void Place(TControl& control, TWinControl& parent, int left, int top, int width, int height) {
  control.SetParent(&parent);
  control.SetBounds(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

// A label's font, its character height given in pixels of a 96-DPI screen
// (negative, as Windows counts a character height).
inline void SetLabelFont(TLabel& label, const char16_t* name, int height, TColor color, BYTE charset,
                         unsigned style = 0) {
  TFont font = label.Font();
  font.SetName(name);
  font.SetHeight(Scaled(height));
  font.SetColor(color);
  font.SetCharset(charset);
  font.SetStyle(style);
  label.Font() = font;
}
