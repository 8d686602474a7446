#include "Elevation.h"

#include <windows.h>

#include "Handles.h"

bool RunsElevated() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return false;
  const UniqueKernelHandle token(opened);
  // TOKEN_ELEVATION; XP does not know the class and the call fails there.
  constexpr auto ElevationClass = static_cast<TOKEN_INFORMATION_CLASS>(20);
  DWORD elevated = 0, size = 0;
  return GetTokenInformation(token.get(), ElevationClass, &elevated, sizeof elevated, &size) && elevated != 0;
}
