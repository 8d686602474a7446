/*
 * Asks Windows for the running program's path and cuts the title out of it.
 */
#include "ExecutableName.h"

#include <windows.h>

#include "WideText.h"

std::u16string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer's means the path was cut off, so 260 units become 520, then
    // 1040.
    if (length < path.size()) {
      path.resize(length);
      return Utf16(path);
    }
    path.resize(path.size() * 2);  // a long path: ask again with room for it
  }
}

std::u16string ApplicationTitle() {
  std::u16string name = ExecutablePath();
  name = name.substr(name.find_last_of(u"\\/") + 1);
  if (const auto dot = name.find_last_of(u'.'); dot != std::u16string::npos) name.resize(dot);
  return name;
}
