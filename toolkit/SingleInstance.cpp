#include "SingleInstance.h"

#include <string>

#include "Forms.h"

SingleInstance::SingleInstance(const wchar_t* name)
    : mutex_(CreateMutexW(nullptr, FALSE, (std::wstring(L"Local\\") + name).c_str())) {
  // Without a mutex (no memory, or a name taken by another kind of object)
  // this copy runs: better two copies than none.
  first_ = !mutex_ || GetLastError() != ERROR_ALREADY_EXISTS;
}

void SingleInstance::CallFirst() const {
  AllowSetForegroundWindow(ASFW_ANY);
  PostMessageW(HWND_BROADCAST, TApplication::ShowMainFormMessage(), 0, 0);
}
