#include "Application.h"

#include <windows.h>

#include "CommonControls.h"
#include "Error.h"
#include "WideText.h"

namespace {

ErrorReporter& Reporter() {
  static ErrorReporter reporter;
  return reporter;
}

void ShowErrorBox(const std::u16string& text, const std::u16string& caption) {
  LoadCommonControls();  // the box's buttons are themed ones, as elsewhere in the program
  MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

std::u16string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return Utf16(path);
    }
    path.resize(path.size() * 2);  // a long path: ask again with room for it
  }
}

std::u16string ApplicationTitle() {
  std::u16string name = ExecutablePath();
  name = name.substr(name.find_last_of(u"\\/") + 1);
  if (const auto dot = name.find_last_of(u'.'); dot != std::u16string::npos) name.resize(dot);
  return name;
}

void ShowException(const std::exception& error) {
  const std::u16string text = ErrorReportText(error);
  if (Reporter()) {
    Reporter()(text, ApplicationTitle());
  } else {
    ShowErrorBox(text, ApplicationTitle());
  }
}

void HandleCurrentException() noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& error) {
      ShowException(error);
    } catch (...) {
      ShowException(AppError(u"Unknown error"));
    }
  } catch (...) {
    // The report itself failed (no memory for its text): nothing more to do.
  }
}

void SetErrorReporter(ErrorReporter reporter) {
  Reporter() = std::move(reporter);
}
