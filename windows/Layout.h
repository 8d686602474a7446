#pragma once

#include "Dpi.h"
#include "WinControl.h"

// Puts a control of a window's layout in its parent, at a place and size
// given in pixels of a 96-DPI screen.
inline void Place(TControl& control, TWinControl& parent, int left, int top, int width, int height) {
  control.SetParent(&parent);
  control.SetBounds(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}
