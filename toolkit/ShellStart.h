#pragma once

#include <string>

// Starts a program as the desktop's shell would on a double click: with the
// rights the user's shell has, whatever this process's own. An elevated
// process starts an ordinary one this way. False when there is no such
// shell to ask (Windows XP has no elevation to drop; Wine's desktop may not
// answer): the caller starts the program itself. Needs COM on this thread.
bool StartThroughShell(const std::wstring& program, const std::wstring& parameters, const std::wstring& folder);
