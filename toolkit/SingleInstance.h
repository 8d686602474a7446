#pragma once

#include <windows.h>

#include "Handles.h"

// One copy of the program per user session: the first copy owns a named
// mutex for as long as it runs. A later copy finds the first one's window
// and hands it what it came for, unless the first is just ending.
class SingleInstance {
 public:
  // `name` is the mutex's name in the session's own namespace.
  explicit SingleInstance(const wchar_t* name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  bool IsFirst() const { return first_; }

  // For a later copy: the first copy's application window. A first copy
  // that has just started may have none yet, and one that is ending lets
  // this copy take its place: tried again until one or the other, for up
  // to `milliseconds`. None when this copy is the first now, or when the
  // first never answered.
  HWND FindFirst(DWORD milliseconds);
  // Waits up to `milliseconds` for the first copy to end; true when this
  // one is the first now.
  bool WaitToBeFirst(DWORD milliseconds);
  // The first copy leaves its place to a copy it starts, for good.
  void GiveUp();

 private:
  UniqueKernelHandle mutex_;
  bool first_ = true;
};

// The window of another copy of the program in this session that answers
// as the running program, or none.
HWND RunningCopyWindow();
