#pragma once

#include <windows.h>

#include <cstdint>

// Colours as stored: an RGB value (red in the low byte), or a system colour
// with 0xFF in the top byte and its COLOR_* index in the low byte.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clMenuText = 0xFF000007;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;

// The colour to paint with: a system colour resolved to its current value.
COLORREF ColorToRGB(TColor color);

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(POINT point) const {
    return point.x >= Left && point.x < Right && point.y >= Top && point.y < Bottom;
  }
  bool Overlaps(const TRect& other) const {
    return Left < other.Right && other.Left < Right && Top < other.Bottom && other.Top < Bottom;
  }
  RECT ToRECT() const { return RECT{Left, Top, Right, Bottom}; }
  TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  static TRect From(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
  bool operator==(const TRect&) const = default;
};

// How a control is laid out in its parent.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// How a caption lies in its control.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Keys and buttons held during a mouse event.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1 << 0;
constexpr TShiftState ssAlt = 1 << 1;
constexpr TShiftState ssCtrl = 1 << 2;
constexpr TShiftState ssLeft = 1 << 3;
constexpr TShiftState ssRight = 1 << 4;
constexpr TShiftState ssMiddle = 1 << 5;
constexpr TShiftState ssDouble = 1 << 6;
constexpr TShiftState ssTouch = 1 << 7;
constexpr TShiftState ssPen = 1 << 8;

// The shift state of a mouse message's key flags, with Alt read from the
// keyboard and touch or pen from the message's extra information.
TShiftState ShiftStateOf(WPARAM keyFlags);

// One window message as the controls handle it; Result is returned to
// Windows.
struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result = 0;
};

// Notifications that the toolkit sends its controls.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;  // the mouse came over the control
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;  // the mouse left it
