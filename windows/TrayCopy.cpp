#include "TrayCopy.h"

#include "Elevation.h"
#include "ExecutableName.h"
#include "ShellStart.h"
#include "SystemMessage.h"
#include "WideText.h"

namespace {

// Without the C library's formatting, which Windows XP's msvcrt lacks.
std::wstring Decimal(DWORD number) {
  std::wstring digits;
  do {
    digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + number % 10));
    number /= 10;
  } while (number != 0);
  return digits;
}

}  // namespace

StartedCopy StartTrayCopy() {
  const std::wstring path = Wide(ExecutablePath());
  const std::wstring parameters = L"/tray /caller " + Decimal(GetCurrentProcessId());
  const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
  // A copy started by an elevated process would be elevated too, and the
  // user's ordinary programs could neither find it nor give it commands.
  if (RunsElevated() && StartThroughShell(path, parameters, folder)) return {};
  std::wstring commandLine = L"\"" + path + L"\" " + parameters;
  // No standard handles, as it inherits none: detached, so that Wine does
  // not give it this process's files underneath, which a batch file or a
  // pipe reading this process's output would wait on.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                      folder.c_str(),
                      &startup, &started)) {
    return {{}, SystemMessage(GetLastError())};
  }
  CloseHandle(started.hThread);
  return {UniqueKernelHandle(started.hProcess), std::nullopt};
}

HWND AwaitStartedCopy(HANDLE process, DWORD milliseconds, const std::function<HWND()>& findRunning) {
  constexpr DWORD Pause = 100;
  const DWORD start = GetTickCount();
  for (;;) {
    if (const HWND running = findRunning()) return running;
    if (GetTickCount() - start >= milliseconds) return nullptr;
    if (process && WaitForSingleObject(process, Pause) != WAIT_TIMEOUT) {
      // It ended: it may have found another copy that came up meanwhile.
      return findRunning();
    }
    if (!process) Sleep(Pause);
  }
}
