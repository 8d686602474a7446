#include "Application.h"

#include <windows.h>

#include "Error.h"
#include "WideText.h"

namespace {

ErrorReporter& Reporter() {
  static ErrorReporter reporter;
  return reporter;
}

void ShowErrorBox(const std::u16string& text, const std::u16string& caption) {
  MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

std::u16string ApplicationTitle() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring_view name(path);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  if (const auto dot = name.find_last_of(L'.'); dot != std::wstring_view::npos) name = name.substr(0, dot);
  return Utf16(name);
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
      ShowException(std::runtime_error("Unknown error"));
    }
  } catch (...) {
    // The report itself failed (no memory for its text): nothing more to do.
  }
}

void SetErrorReporter(ErrorReporter reporter) {
  Reporter() = std::move(reporter);
}
