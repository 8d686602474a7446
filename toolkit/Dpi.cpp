/*
 * Asks the screen's device context for its vertical DPI, taking 96 if that fails.
 */
#include "Dpi.h"

#include <windows.h>

#include "Handles.h"

int ScreenPixelsPerInch() {
  static const int pixelsPerInch = [] {
    const WindowDc screen(nullptr);
    const int read = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return read > 0 ? read : 96;
  }();
  return pixelsPerInch;
}
