#include "CommonControls.h"

#include "Error.h"

namespace {

// Never freed: the windows of its classes need it until the end.
HMODULE CommonControlsModule() {
  static const HMODULE module = LoadLibraryW(L"comctl32.dll");
  return module;
}

template <typename Function>
Function Find(const char* name) {
  const HMODULE module = CommonControlsModule();
  return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

void LoadCommonControls() {
  static const bool loaded = [] {
    const auto initialize = Find<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>("InitCommonControlsEx");
    if (!initialize) return false;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES;
    return initialize(&controls) != FALSE;
  }();
  (void)loaded;
}

const SubclassCalls& Subclassing() {
  static const SubclassCalls calls{
      Find<decltype(&SetWindowSubclass)>("SetWindowSubclass"),
      Find<decltype(&DefSubclassProc)>("DefSubclassProc"),
      Find<decltype(&RemoveWindowSubclass)>("RemoveWindowSubclass"),
  };
  if (!calls.set || !calls.call || !calls.remove) throw AppError(u"Could not subclass a window");
  return calls;
}
