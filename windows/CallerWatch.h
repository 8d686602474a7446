#pragma once

#include <windows.h>

#include <functional>

#include "Handles.h"

// In a copy that a command started in the tray: whether that command's
// process gave up waiting for it (a slow logon) and ended without handing
// it the command. Such a copy then ends again unless it has a task of its
// own, instead of staying in the tray with nothing to do.
class CallerWatch {
 public:
  // OpenProcess for waiting on the process; its result and error.
  using ProcessOpener = std::function<HANDLE(DWORD process)>;
  static HANDLE OpenForWaiting(DWORD process);

  // `caller`'s process is opened at once, before its number can go to
  // another; `now` is GetTickCount's.
  CallerWatch(DWORD caller, DWORD now, const ProcessOpener& open = OpenForWaiting);

  // The command came: nothing more to watch.
  void CommandCame() { settled_ = true; }
  // Asked now and then once this copy is up: true once, when the caller is
  // gone and no command came. A caller that cannot be watched (an ordinary
  // copy may not wait on an elevated process) has surely given up once the
  // longest hand-over is over.
  bool GaveUp(DWORD now);

 private:
  UniqueKernelHandle process_;
  bool gone_ = false;  // ended before it could be opened
  DWORD since_;
  bool settled_ = false;
};
