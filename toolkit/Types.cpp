/*
 * Resolves stored colours for painting and gathers the keys, buttons and pointer kind behind a
 * mouse message.
 */
#include "Types.h"

COLORREF ColorToRGB(TColor color) {
  // clBtnFace, 0xFF00000F, asks GetSysColor for index 15; clRed, 0x0000FF, is returned as it is.
  if ((color & 0xFF000000) == 0xFF000000) return GetSysColor(static_cast<int>(color & 0xFF));
  return color;
}

TShiftState ShiftStateOf(WPARAM keyFlags) {
  TShiftState state = 0;
  if (keyFlags & MK_SHIFT) state |= ssShift;
  if (keyFlags & MK_CONTROL) state |= ssCtrl;
  if (keyFlags & MK_LBUTTON) state |= ssLeft;
  if (keyFlags & MK_RBUTTON) state |= ssRight;
  if (keyFlags & MK_MBUTTON) state |= ssMiddle;
  // The message's key flags have no bit for Alt; a negative state means it is down.
  if (GetKeyState(VK_MENU) < 0) state |= ssAlt;
  // Mouse messages made from pen or touch input carry this signature.
  constexpr LPARAM PenSignatureMask = 0xFFFFFF00, PenSignature = 0xFF515700, TouchBit = 0x80;
  const LPARAM extra = GetMessageExtraInfo();
  if ((extra & PenSignatureMask) == PenSignature) state |= (extra & TouchBit) ? ssTouch : ssPen;
  return state;
}
