// The floors that tools/bench.sh measures Sundrevel against: the least a
// program of its kind does. A borderless 323 x 175 window in the middle of
// the screen, a tray icon whose hint counts down, and a one-second timer
// that redraws the time left. Built twice: plain (GDI text on white), and
// with BENCH_GDIPLUS, whose every paint also decodes the skin PNG from its
// resource and draws it with GDI+, as a plain GDI+ program does.
//
//   floor.exe          starts shown
//   floor.exe /tray    starts in the tray; a double click on the icon shows it
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>

#ifdef BENCH_GDIPLUS
#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>
#endif

namespace {

constexpr wchar_t ClassName[] = L"BenchFloor";
constexpr wchar_t Title[] = L"bench_floor";
constexpr UINT TrayMessage = WM_APP + 1;
constexpr int Width = 323, Height = 175;
constexpr RECT TimeLeftArea{200, 140, 310, 165};

int secondsLeft = 12 * 3600;
NOTIFYICONDATAW tray{};

void FormatTimeLeft(wchar_t* text) {
  wsprintfW(text, L"%02d:%02d:%02d", secondsLeft / 3600, secondsLeft / 60 % 60, secondsLeft % 60);
}

void UpdateTrayHint() {
  wchar_t left[16];
  FormatTimeLeft(left);
  wsprintfW(tray.szTip, L"bench floor: %s left", left);
  Shell_NotifyIconW(NIM_MODIFY, &tray);
}

#ifdef BENCH_GDIPLUS
// Decodes the PNG anew, from a stream over a copy of the resource.
void DrawSkin(HDC dc) {
  const HRSRC resource = FindResourceW(nullptr, L"SKIN", RT_RCDATA);
  const DWORD size = SizeofResource(nullptr, resource);
  const void* bytes = LockResource(LoadResource(nullptr, resource));
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK) {
    GlobalFree(block);
    return;
  }
  {
    Gdiplus::Bitmap bitmap(stream, FALSE);
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(&bitmap, 0, 0, Width, Height);
  }
  stream->Release();
}
#endif

void Paint(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
#ifdef BENCH_GDIPLUS
  DrawSkin(dc);
#endif
  wchar_t text[16];
  FormatTimeLeft(text);
  RECT area = TimeLeftArea;
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text, -1, &area, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_TIMER:
      --secondsLeft;
      UpdateTrayHint();
      if (IsWindowVisible(window)) InvalidateRect(window, &TimeLeftArea, TRUE);
      return 0;
    case TrayMessage:
      if (lParam == WM_LBUTTONDBLCLK) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      Shell_NotifyIconW(NIM_DELETE, &tray);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
#ifdef BENCH_GDIPLUS
  const Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
#endif
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = ClassName;
  RegisterClassExW(&windowClass);
  const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, ClassName, Title, WS_POPUP,
                                      (GetSystemMetrics(SM_CXSCREEN) - Width) / 2,
                                      (GetSystemMetrics(SM_CYSCREEN) - Height) / 2, Width, Height, nullptr,
                                      nullptr, instance, nullptr);

  tray.cbSize = sizeof tray;
  tray.hWnd = window;
  tray.uID = 1;
  tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  tray.uCallbackMessage = TrayMessage;
  tray.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  Shell_NotifyIconW(NIM_ADD, &tray);
  UpdateTrayHint();
  SetTimer(window, 1, 1000, nullptr);

  if (std::wcscmp(commandLine, L"/tray") != 0) {
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
#ifdef BENCH_GDIPLUS
  Gdiplus::GdiplusShutdown(token);
#endif
  return 0;
}
