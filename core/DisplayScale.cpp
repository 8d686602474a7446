/*
 * Scales lengths and picks the skin scale for a DPI in whole-number arithmetic.
 */
#include "DisplayScale.h"

#include <initializer_list>

int ScaledLength(int length, int pixelsPerInch) {
  const long long product = static_cast<long long>(length) * pixelsPerInch;
  // Half of 96 goes on before the truncating division: -2 at 120 DPI is -240, then -288, giving
  // -3.
  const long long rounded = product >= 0 ? product + 48 : product - 48;
  return static_cast<int>(rounded / 96);
}

int SkinPercentFor(int pixelsPerInch) {
  for (const int percent : {100, 125, 150}) {
    if (pixelsPerInch * 100 <= 96 * percent) return percent;
  }
  return 200;
}
