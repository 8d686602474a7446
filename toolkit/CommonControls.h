#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>

// Loads the common controls (comctl32) and registers their window classes,
// once. The program starts without them, which spares it their memory; the
// first control or tooltip of theirs brings them in.
void LoadCommonControls();

// comctl32's window subclassing, from the loaded library. Throws AppError
// when it is not there.
struct SubclassCalls {
  decltype(&SetWindowSubclass) set;
  decltype(&DefSubclassProc) call;
  decltype(&RemoveWindowSubclass) remove;
};
const SubclassCalls& Subclassing();

// Finds an export of comctl32: by name, or by ordinal (a name of the form
// MAKEINTRESOURCEA). None when the library or the export is not there.
using ExportLookup = std::function<FARPROC(const char* nameOrOrdinal)>;

// The subclassing calls through `lookup`: by name, which version 6 has, or
// else by the ordinals that they have from version 5.80 on, where they have
// no names. Any of them missing: all three are none.
SubclassCalls FindSubclassCalls(const ExportLookup& lookup);
