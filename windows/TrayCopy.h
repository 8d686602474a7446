#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "Handles.h"
#include "SingleInstance.h"

// The copy of the program that a command starts in the tray when none
// runs, and how the command waits for it to take over.

// The longest a command waits for the copy it started: at a slow logon a
// copy can take most of a minute to come up.
constexpr DWORD LongestTrayStart = 60000;  // milliseconds

struct StartedCopy {
  UniqueKernelHandle process;          // none when the shell started it
  std::optional<std::u16string> error;  // why it could not be started
};

// Starts the program in the tray for the command of this process (named to
// it, so that it ends again should this one give up on it). It runs with
// the user's ordinary rights even when this process is elevated: the
// desktop's shell starts it then, or, where that fails, this process. It
// inherits no handle and works in the program's folder.
StartedCopy StartTrayCopy();

// Waits up to `milliseconds` for the copy just started to answer as the
// running program, and gives up early should its `process` (when known)
// end first: its window, or none.
HWND AwaitStartedCopy(HANDLE process, DWORD milliseconds,
                      const std::function<HWND()>& findRunning = RunningCopyWindow);
