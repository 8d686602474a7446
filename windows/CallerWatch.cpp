/*
 * Opens the caller's process once, at construction, then polls it without blocking until it ends,
 * the time runs out or the command comes.
 */
#include "CallerWatch.h"

#include "TrayCopy.h"

HANDLE CallerWatch::OpenForWaiting(DWORD process) {
  return OpenProcess(SYNCHRONIZE, FALSE, process);
}

CallerWatch::CallerWatch(DWORD caller, DWORD now, const ProcessOpener& open) : since_(now) {
  // Cleared so that an older error is not read as an ended process.
  SetLastError(ERROR_SUCCESS);
  process_.reset(open(caller));
  // No such process: it has ended already.
  gone_ = !process_ && GetLastError() == ERROR_INVALID_PARAMETER;
}

bool CallerWatch::GaveUp(DWORD now) {
  if (settled_) return false;
  const bool gone = gone_ || (process_ ? WaitForSingleObject(process_.get(), 0) != WAIT_TIMEOUT
                                       : now - since_ >= LongestTrayStart);
  if (gone) settled_ = true;
  return gone;
}
