#pragma once

#include <windows.h>

// Under Windows' integrity levels a program started as administrator hears
// nothing from the user's ordinary programs, unless it lets the message
// through. This lets `message` through to `window` (on Vista, where only a
// whole process can, to this process). Nothing on XP, which has no such
// levels: the functions that do so are looked up at run time.
void LetMessageThrough(HWND window, UINT message);
