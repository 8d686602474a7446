#pragma once

#include <windows.h>
#include <commctrl.h>

// Loads the common controls (comctl32) and registers their window classes,
// once. The program starts without them, which spares it their memory; the
// first control or tooltip of theirs brings them in.
void LoadCommonControls();

// comctl32's window subclassing, from the loaded library (version 6, which
// the manifest asks for). Throws AppError when it is not there.
struct SubclassCalls {
  decltype(&SetWindowSubclass) set;
  decltype(&DefSubclassProc) call;
  decltype(&RemoveWindowSubclass) remove;
};
const SubclassCalls& Subclassing();
