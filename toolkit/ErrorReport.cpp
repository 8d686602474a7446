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

void ShowBox(const std::u16string& text, UINT icon) {
  if (Reporter()) return Reporter()(text, ApplicationTitle());
  LoadCommonControls();  // the box's buttons are themed ones, as elsewhere in the program
  MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(ApplicationTitle()).c_str(), MB_OK | icon);
}

}  // namespace

void ShowException(const std::exception& error) {
  ShowBox(ErrorReportText(error), MB_ICONERROR);
}

void ShowWarning(const std::u16string& text) {
  ShowBox(text, MB_ICONWARNING);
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
