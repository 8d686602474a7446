// What the benchmarks ask of the Wine session, one line on stdout:
//   bench_helper clock   "clock TICK LOCAL": GetTickCount and the local time
//                        (milliseconds since 1899-12-30) read in the same
//                        millisecond, just after the tick count moved on
//   bench_helper close   asks Sundrevel to close, as its taskbar button would
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

long long LocalMilliseconds() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FILETIME file{};
  SystemTimeToFileTime(&now, &file);
  const long long since1601 = (static_cast<long long>(file.dwHighDateTime) << 32 | file.dwLowDateTime) / 10000;
  return since1601 - 109205LL * 86400000;  // 1601-01-01 to 1899-12-30
}

BOOL CALLBACK CloseSundrevel(HWND window, LPARAM) {
  wchar_t kind[64] = {}, title[64] = {};
  GetClassNameW(window, kind, 64);
  GetWindowTextW(window, title, 64);
  if (std::wcscmp(kind, L"SundrevelUtility") == 0 && std::wcscmp(title, L"sundrevel") == 0) {
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const wchar_t* what = argc > 1 ? argv[1] : L"";
  if (std::wcscmp(what, L"clock") == 0) {
    const DWORD start = GetTickCount();
    DWORD tick;
    while ((tick = GetTickCount()) == start) {
    }
    const long long local = LocalMilliseconds();
    std::printf("clock %lu %lld\n", static_cast<unsigned long>(tick), local);
    return 0;
  }
  if (std::wcscmp(what, L"close") == 0) return EnumWindows(CloseSundrevel, 0) ? 0 : 1;
  std::fprintf(stderr, "usage: bench_helper clock|close\n");
  return 2;
}
