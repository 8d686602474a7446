#include "CommonControls.h"

#include <windows.h>
#include <commctrl.h>

void LoadCommonControls() {
  static const bool loaded = [] {
    // Never freed: the windows of its classes need it until the end.
    const HMODULE module = LoadLibraryW(L"comctl32.dll");
    if (!module) return false;
    using Initialize = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto initialize = reinterpret_cast<Initialize>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "InitCommonControlsEx")));
    if (!initialize) return false;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES;
    return initialize(&controls) != FALSE;
  }();
  (void)loaded;
}
