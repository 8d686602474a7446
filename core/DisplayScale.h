#pragma once

// The windows are laid out in pixels of a 96-DPI screen (100 %); at another
// system DPI every length is scaled, and the skin pictures drawn for the
// nearest scale at or above it are used.

// A length of a 96-DPI layout at a DPI, to the nearest pixel, a half away
// from zero (as Windows' MulDiv rounds).
int ScaledLength(int length, int pixelsPerInch);

// The scale, in percent, that the skin pictures are drawn at for a DPI:
// 100, 125, 150 or 200.
int SkinPercentFor(int pixelsPerInch);
