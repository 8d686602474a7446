#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "Handles.h"
#include "UserOnlySecurity.h"

// One copy of the program per user session: the first copy owns a named
// mutex for as long as it runs. A later copy finds the first one's window
// and hands it what it came for, unless the first is just ending. The
// mutex is the user's in every process, elevated or not, so that there is
// one copy per user whatever its rights.
class SingleInstance {
 public:
  // Makes or opens the named mutex, owning it when it made it:
  // CreateMutexW's way, and its result and error.
  using MutexMaker = std::function<HANDLE(SECURITY_ATTRIBUTES* security, const wchar_t* name)>;
  static HANDLE CreateOwnedMutex(SECURITY_ATTRIBUTES* security, const wchar_t* name);

  // `name` is the mutex's name in the session's own namespace.
  explicit SingleInstance(const wchar_t* name, MutexMaker make = CreateOwnedMutex);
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
  void Claim();

  std::wstring name_;
  MutexMaker make_;
  UserOnlySecurity security_;
  UniqueKernelHandle mutex_;
  bool first_ = true;
};

// Whether a copy is the first, from the result of making the mutex and the
// error then. One that exists but cannot be opened (another copy made it
// with rights this one lacks) is a copy that runs. Without a mutex for any
// other reason (no memory, the name taken by another kind of object) this
// copy runs: better two copies than none.
bool IsFirstCopy(bool madeOrOpened, DWORD error);

// The window of another copy of the program in this session that answers
// as the running program, or none.
HWND RunningCopyWindow();
