#include "SingleInstance.h"

#include <string>
#include <utility>

#include "Forms.h"
#include "WindowHost.h"

bool IsFirstCopy(bool madeOrOpened, DWORD error) {
  if (!madeOrOpened) return error != ERROR_ACCESS_DENIED;
  return error != ERROR_ALREADY_EXISTS;
}

HANDLE SingleInstance::CreateOwnedMutex(SECURITY_ATTRIBUTES* security, const wchar_t* name) {
  return CreateMutexW(security, TRUE, name);
}

SingleInstance::SingleInstance(const wchar_t* name, MutexMaker make)
    : name_(std::wstring(L"Local\\") + name), make_(std::move(make)) {
  Claim();
}

void SingleInstance::Claim() {
  SetLastError(ERROR_SUCCESS);
  mutex_.reset(make_(security_.Attributes(), name_.c_str()));
  const DWORD lastError = GetLastError();  // read before anything else can set it
  first_ = IsFirstCopy(mutex_.get() != nullptr, lastError);
}

SingleInstance::~SingleInstance() {
  if (first_ && mutex_) ReleaseMutex(mutex_.get());
}

HWND SingleInstance::FindFirst(DWORD milliseconds) {
  constexpr DWORD Pause = 100;
  const DWORD start = GetTickCount();
  while (!first_) {
    if (const HWND window = RunningCopyWindow()) return window;
    if (WaitToBeFirst(Pause) || GetTickCount() - start >= milliseconds) break;
  }
  return nullptr;
}

void SingleInstance::GiveUp() {
  if (first_ && mutex_) ReleaseMutex(mutex_.get());
  mutex_.reset();
  first_ = false;
}

// A first copy that ends leaves the mutex released, or abandoned. One whose
// mutex this copy cannot open leaves it gone: then this one can make it.
bool SingleInstance::WaitToBeFirst(DWORD milliseconds) {
  if (!mutex_) {
    Sleep(milliseconds);
    Claim();
    return first_;
  }
  const DWORD outcome = WaitForSingleObject(mutex_.get(), milliseconds);
  first_ = outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED;
  return first_;
}

namespace {

// Windows calls this: nothing may be thrown through it, and nothing here
// throws.
BOOL CALLBACK AnswersAsRunning(HWND window, LPARAM found) noexcept {
  wchar_t kind[32] = {};
  GetClassNameW(window, kind, 32);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() || std::wstring_view(kind) != UtilityClass.name) return TRUE;
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutW(window, TApplication::RunningCopyMessage(), 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000,
                          &answer) &&
      static_cast<LRESULT>(answer) == TApplication::RunningAnswer) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// Top-level windows are those of this session's desktop: another user's
// program is never found.
HWND RunningCopyWindow() {
  HWND found = nullptr;
  EnumWindows(AnswersAsRunning, reinterpret_cast<LPARAM>(&found));
  return found;
}
