#pragma once

#include <windows.h>

#include <string>

// The system's message for an error code, in the user's language, on one
// line; the code's number when the system has none.
std::u16string SystemMessage(DWORD error);
