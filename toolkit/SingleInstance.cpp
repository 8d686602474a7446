#include "SingleInstance.h"

#include <string>

#include "Forms.h"

SingleInstance::SingleInstance(const wchar_t* name) {
  const std::wstring sessionName = std::wstring(L"Local\\") + name;
  mutex_.reset(CreateMutexW(nullptr, TRUE, sessionName.c_str()));
  const DWORD lastError = GetLastError();  // read before anything else can set it
  // Without a mutex (no memory, or a name taken by another kind of object)
  // this copy runs: better two copies than none.
  first_ = !mutex_ || lastError != ERROR_ALREADY_EXISTS;
}

SingleInstance::~SingleInstance() {
  if (first_ && mutex_) ReleaseMutex(mutex_.get());
}

void SingleInstance::CallFirst() const {
  AllowSetForegroundWindow(ASFW_ANY);
  PostMessageW(HWND_BROADCAST, TApplication::ShowMainFormMessage(), 0, 0);
}

// A first copy that ends leaves the mutex released, or abandoned.
bool SingleInstance::WaitToBeFirst(DWORD milliseconds) {
  const DWORD outcome = WaitForSingleObject(mutex_.get(), milliseconds);
  first_ = outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED;
  return first_;
}
