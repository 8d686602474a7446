#include "ConsoleReport.h"

#include <windows.h>

#include <string>
#include <vector>

#include "ExecutableName.h"
#include "Handles.h"
#include "Utf.h"
#include "WideText.h"

namespace {

// A console takes the text as it is; a file or a pipe takes UTF-8.
bool WriteLine(HANDLE out, std::u16string_view text) {
  if (!out || out == INVALID_HANDLE_VALUE) return false;
  std::u16string line(text);
  line += u"\r\n";
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(out, &mode)) {
    const std::wstring wide = Wide(line);
    return WriteConsoleW(out, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr) != FALSE;
  }
  if (GetFileType(out) == FILE_TYPE_UNKNOWN) return false;
  const std::vector<char> bytes = Utf8Bytes(line);
  return WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE;
}

}  // namespace

void ReportToUser(std::u16string_view text, bool failed) {
  if (WriteLine(GetStdHandle(failed ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), text)) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    bool written = false;
    {
      // Closed while the console is still ours: before Windows 8 its
      // handles mean nothing once it is freed.
      const UniqueKernelHandle console = OpenedFile(
          CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
      written = WriteLine(console.get(), text);
    }
    FreeConsole();
    if (written) return;
  }
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(ApplicationTitle()).c_str(),
              MB_OK | (failed ? MB_ICONERROR : MB_ICONINFORMATION));
}
