#pragma once

#include <windows.h>

// A function of a system library that not every Windows has, or that the
// program should not load before it needs it: found when first asked for,
// with the library kept loaded to the end; null when it is not there.
template <typename Function>
Function LibraryCall(const wchar_t* library, const char* name) {
  const HMODULE module = LoadLibraryW(library);
  return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}
