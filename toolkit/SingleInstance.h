#pragma once

#include <windows.h>

#include "Handles.h"

// One copy of the program per user session: the first copy owns a named
// mutex for as long as it runs. A later copy asks the first to show its
// main form and comes to nothing itself, unless the first is just ending.
class SingleInstance {
 public:
  // `name` is the mutex's name in the session's own namespace.
  explicit SingleInstance(const wchar_t* name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  bool IsFirst() const { return first_; }
  // Tells the first copy to bring its main form forward, and lets it take
  // the foreground.
  void CallFirst() const;
  // Waits up to `milliseconds` for the first copy to end; true when this
  // one is the first now.
  bool WaitToBeFirst(DWORD milliseconds);

 private:
  UniqueKernelHandle mutex_;
  bool first_ = true;
};
