#pragma once

#include "WinControl.h"

// Puts a control of a window's layout in its parent, at a place and size.
inline void Place(TControl& control, TWinControl& parent, int left, int top, int width, int height) {
  control.SetParent(&parent);
  control.SetBounds(left, top, width, height);
}
