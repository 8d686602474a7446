/*
 * Gathers the windows anew for each search or list, so nothing is remembered between calls.
 * FindTitled takes the first match from the top and returns its handle with its thread's number,
 * the pair that StillOpen later compares.
 */
#include "WinWindows.h"

#include <windows.h>

#include <algorithm>

#include "ErrorReport.h"

namespace {

struct TitledWindow {
  HWND window;
  std::u16string title;
};

void ListWindow(HWND window, std::vector<TitledWindow>& windows) {
  if (!IsWindowVisible(window)) return;
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == GetCurrentProcessId()) return;
  // One more than the length, for the terminator that GetWindowTextW writes.
  std::u16string title(static_cast<std::size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(title.data()), length + 1);
  if (got <= 0) return;
  // The title can change between the two calls, and the reported length may exceed the real one,
  // so the text is cut to what was copied.
  title.resize(static_cast<std::size_t>(got));
  windows.push_back({window, std::move(title)});
}

// Keeps exceptions from passing through EnumWindows; the windows listed before one are still
// returned.
BOOL CALLBACK ListWindowOf(HWND window, LPARAM data) {
  try {
    ListWindow(window, *reinterpret_cast<std::vector<TitledWindow>*>(data));
    return TRUE;
  } catch (...) {
    HandleCurrentException();
    return FALSE;
  }
}

std::vector<TitledWindow> TitledWindows() {
  std::vector<TitledWindow> windows;
  EnumWindows(ListWindowOf, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace

std::optional<OpenWindow> WinWindows::FindTitled(std::u16string_view text) {
  for (const TitledWindow& window : TitledWindows()) {
    if (!TitleHolds(window.title, text)) continue;
    return OpenWindow{reinterpret_cast<std::uintptr_t>(window.window), GetWindowThreadProcessId(window.window, nullptr)};
  }
  return std::nullopt;
}

bool WinWindows::StillOpen(const OpenWindow& window) {
  const HWND handle = reinterpret_cast<HWND>(window.handle);
  return IsWindow(handle) && IsWindowVisible(handle) && GetWindowThreadProcessId(handle, nullptr) == window.thread;
}

std::vector<std::u16string> WindowTitles() {
  std::vector<std::u16string> titles;
  for (TitledWindow& window : TitledWindows()) {
    // Compared before the move, so the first of several equal titles keeps its place.
    if (std::find(titles.begin(), titles.end(), window.title) == titles.end()) titles.push_back(std::move(window.title));
  }
  return titles;
}
