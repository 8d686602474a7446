#pragma once

#include "DisplayScale.h"

// The screen's pixels per inch (the system DPI), read once.
int ScreenPixelsPerInch();

// A length of a 96-DPI layout on this screen.
inline int Scaled(int length) {
  return ScaledLength(length, ScreenPixelsPerInch());
}
