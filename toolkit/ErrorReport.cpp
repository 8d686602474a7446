#include "ErrorReport.h"

#include <windows.h>

#include "CommonControls.h"
#include "Error.h"
#include "ExecutableName.h"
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

void LogCurrentException() noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& error) {
      const std::u16string text = ApplicationTitle() + u": " + ErrorReportText(error) + u"\n";
      OutputDebugStringW(Wide(text).c_str());
    } catch (...) {
      OutputDebugStringW(L"Unknown error\n");
    }
  } catch (...) {
    // No memory for the text: nothing more to do.
  }
}

void SetErrorReporter(ErrorReporter reporter) {
  Reporter() = std::move(reporter);
}
