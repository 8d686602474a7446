/*
 * Looks up the per-window filter function in user32 and calls it where it exists, otherwise the
 * process-wide one, and does nothing if neither is found. The outcome of the call is not reported
 * to the caller.
 */
#include "MessageFilter.h"

void LetMessageThrough(HWND window, UINT message) {
  constexpr DWORD Allow = 1;  // MSGFLT_ALLOW for the window, MSGFLT_ADD for the process
  using ForWindow = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);  // Windows 7
  using ForProcess = BOOL(WINAPI*)(UINT, DWORD);              // Vista
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto forWindow =
      reinterpret_cast<ForWindow>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "ChangeWindowMessageFilterEx")));
  const auto forProcess =
      reinterpret_cast<ForProcess>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "ChangeWindowMessageFilter")));
  if (forWindow) {
    forWindow(window, message, Allow, nullptr);
  } else if (forProcess) {
    forProcess(message, Allow);
  }
}
