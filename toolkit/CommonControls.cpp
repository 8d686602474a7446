/*
 * Loads comctl32 on demand and looks up its exports at run time. Both the class registration and
 * the subclassing calls go through one module handle, and each result is kept in a static, so the
 * work is done once and a failure is not tried again.
 */
#include "CommonControls.h"

#include "Error.h"

namespace {

// Never freed: the windows of its classes need it until the end.
HMODULE CommonControlsModule() {
  static const HMODULE module = LoadLibraryW(L"comctl32.dll");
  return module;
}

FARPROC FindInCommonControls(const char* nameOrOrdinal) {
  const HMODULE module = CommonControlsModule();
  return module ? GetProcAddress(module, nameOrOrdinal) : nullptr;
}

// The step through void (*)() avoids the compiler's warning about casting between unlike function
// types.
template <typename Function>
Function As(FARPROC found) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// A call by its name, or else by its ordinal.
template <typename Function>
Function Find(const ExportLookup& lookup, const char* name, WORD ordinal) {
  if (const FARPROC found = lookup(name)) return As<Function>(found);
  // MAKEINTRESOURCEA puts the ordinal, 410 say, in the pointer's low word; GetProcAddress knows it
  // by the zero high word.
  return As<Function>(lookup(MAKEINTRESOURCEA(ordinal)));
}

}  // namespace

void LoadCommonControls() {
  static const bool loaded = [] {
    const auto initialize = As<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(FindInCommonControls("InitCommonControlsEx"));
    if (!initialize) return false;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES;
    return initialize(&controls) != FALSE;
  }();
  (void)loaded;
}

SubclassCalls FindSubclassCalls(const ExportLookup& lookup) {
  const SubclassCalls calls{
      Find<decltype(&SetWindowSubclass)>(lookup, "SetWindowSubclass", 410),
      Find<decltype(&DefSubclassProc)>(lookup, "DefSubclassProc", 413),
      Find<decltype(&RemoveWindowSubclass)>(lookup, "RemoveWindowSubclass", 412),
  };
  // All or nothing, so a caller needs to test only one of the three.
  if (!calls.set || !calls.call || !calls.remove) return {};
  return calls;
}

const SubclassCalls& Subclassing() {
  static const SubclassCalls calls = FindSubclassCalls([](const char* name) { return FindInCommonControls(name); });
  if (!calls.set) throw AppError(u"Could not subclass a window");
  return calls;
}
