// What the benchmarks ask of the Wine session, one line on stdout:
//   bench_helper clock   "clock TICK LOCAL": GetTickCount and the local time
//                        (milliseconds since 1899-12-30) read in the same
//                        millisecond, just after the tick count moved on
//   bench_helper close   asks Sundrevel to close, as its taskbar button would
//   bench_helper close TITLE
//                        asks every top-level window of that title to close
//   bench_helper repaint TITLE COUNT
//                        "repaint MEDIAN MIN": milliseconds that one
//                        RedrawWindow(INVALIDATE | UPDATENOW | ALLCHILDREN)
//                        of the visible window of that title takes
//   bench_helper idle    a small window until it is closed (title
//                        bench_idle), so that Wine's desktop stays up
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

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

BOOL CALLBACK CloseTitled(HWND window, LPARAM wanted) {
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  if (std::wcscmp(title, reinterpret_cast<const wchar_t*>(wanted)) == 0) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

int Repaint(const wchar_t* title, int count) {
  const HWND window = FindWindowW(nullptr, title);
  if (!window || !IsWindowVisible(window) || count < 1) {
    std::fprintf(stderr, "no visible window %ls\n", title);
    return 1;
  }
  constexpr UINT Flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN;
  for (int i = 0; i < 5; ++i) RedrawWindow(window, nullptr, nullptr, Flags);  // warm up
  LARGE_INTEGER frequency, before, after;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    QueryPerformanceCounter(&before);
    RedrawWindow(window, nullptr, nullptr, Flags);
    QueryPerformanceCounter(&after);
    times.push_back(1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                    static_cast<double>(frequency.QuadPart));
  }
  std::sort(times.begin(), times.end());
  std::printf("repaint %.4f %.4f\n", times[times.size() / 2], times.front());
  return 0;
}

LRESULT CALLBACK IdleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

int Idle() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = IdleProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"BenchIdle";
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"BenchIdle", L"bench_idle", WS_POPUP | WS_VISIBLE,
                                      GetSystemMetrics(SM_CXSCREEN) - 8, GetSystemMetrics(SM_CYSCREEN) - 8, 8,
                                      8, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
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
  if (std::wcscmp(what, L"close") == 0) {
    if (argc > 2) return EnumWindows(CloseTitled, reinterpret_cast<LPARAM>(argv[2])) ? 0 : 1;
    return EnumWindows(CloseSundrevel, 0) ? 0 : 1;
  }
  if (std::wcscmp(what, L"repaint") == 0 && argc > 3) return Repaint(argv[2], _wtoi(argv[3]));
  if (std::wcscmp(what, L"idle") == 0) return Idle();
  std::fprintf(stderr, "usage: bench_helper clock | close [TITLE] | repaint TITLE COUNT | idle\n");
  return 2;
}
