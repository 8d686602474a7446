// sundrevel.com, the console's way to the program. Typed at a prompt,
// "sundrevel /status" runs this before sundrevel.exe (cmd looks for .com
// first) and waits for it, as it does not for a program with windows: the
// answer is printed before the next prompt, and %ERRORLEVEL% holds the
// exit code. It hands its arguments to sundrevel.exe beside it, waits for
// it to end, writes what it printed to this console, its output before its
// errors as it wrote them, and ends with its exit code. A start without a
// command (or with /tray alone) is the program itself coming up, which
// runs until the user ends it: it is handed on with nothing of this
// console's, and this ends at once.
//
// Small on purpose: Windows' own calls only, no C++ library.
#include <windows.h>

#include <initializer_list>

#include "UniqueHandle.h"

namespace {

// Exit code when sundrevel.exe could not be run: as for "no task".
constexpr int NotRun = 1;

// Memory from the process heap, freed with its owner.
class Buffer {
 public:
  Buffer() = default;
  ~Buffer() {
    if (data_) HeapFree(GetProcessHeap(), 0, data_);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Room for `bytes` in all, what is there kept; false when there is none.
  bool Reserve(SIZE_T bytes) {
    if (bytes <= capacity_) return true;
    void* grown = data_ ? HeapReAlloc(GetProcessHeap(), 0, data_, bytes) : HeapAlloc(GetProcessHeap(), 0, bytes);
    if (!grown) return false;
    data_ = grown;
    capacity_ = bytes;
    return true;
  }
  template <typename T>
  T* As() const {
    return static_cast<T*>(data_);
  }

 private:
  void* data_ = nullptr;
  SIZE_T capacity_ = 0;
};

using Handle = UniqueHandle<HANDLE, &CloseHandle>;

// A pipe whose write end the program inherits.
struct Pipe {
  Handle read, write;
  bool Open() {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 64 * 1024)) return false;
    read.reset(readEnd);
    write.reset(writeEnd);
    return SetHandleInformation(read.get(), HANDLE_FLAG_INHERIT, 0) != FALSE;
  }
};

// The program beside this one: the same name, ending in .exe.
bool ProgramPath(Buffer& path) {
  constexpr DWORD Room = 32768;
  if (!path.Reserve(Room * sizeof(wchar_t))) return false;
  wchar_t* text = path.As<wchar_t>();
  const DWORD length = GetModuleFileNameW(nullptr, text, Room - 4);
  if (length == 0 || length >= Room - 4) return false;
  DWORD end = length;
  for (DWORD i = length; i > 0 && text[i - 1] != L'\\'; --i) {
    if (text[i - 1] == L'.') {
      end = i - 1;
      break;
    }
  }
  lstrcpyW(text + end, L".exe");
  return true;
}

// The program's command line: its path, then each argument quoted as
// CommandLineToArgvW reads it back, the quotes in it and the backslashes
// before them doubled as needed.
bool CommandLine(const wchar_t* program, int argc, wchar_t** argv, Buffer& line) {
  SIZE_T room = static_cast<SIZE_T>(lstrlenW(program)) + 3;
  for (int i = 1; i < argc; ++i) room += 2 * static_cast<SIZE_T>(lstrlenW(argv[i])) + 3;
  if (!line.Reserve((room + 1) * sizeof(wchar_t))) return false;
  wchar_t* out = line.As<wchar_t>();
  *out++ = L'"';
  for (const wchar_t* c = program; *c; ++c) *out++ = *c;
  *out++ = L'"';
  for (int i = 1; i < argc; ++i) {
    *out++ = L' ';
    *out++ = L'"';
    int backslashes = 0;
    for (const wchar_t* c = argv[i]; *c; ++c) {
      if (*c == L'\\') {
        ++backslashes;
        continue;
      }
      for (int n = *c == L'"' ? backslashes * 2 + 1 : backslashes; n > 0; --n) *out++ = L'\\';
      backslashes = 0;
      *out++ = *c;
    }
    for (int n = backslashes * 2; n > 0; --n) *out++ = L'\\';
    *out++ = L'"';
  }
  *out = L'\0';
  return true;
}

// Everything written into the pipe until its last writer closes it.
DWORD ReadAll(HANDLE pipe, Buffer& text) {
  DWORD size = 0, got = 0;
  do {
    if (!text.Reserve(size + 4096)) break;
    got = 0;
    if (!ReadFile(pipe, text.As<char>() + size, 4096, &got, nullptr)) break;
    size += got;
  } while (got > 0);
  return size;
}

// What the program wrote (UTF-8) to this console as text, or to a file or
// a pipe as it came.
void Write(DWORD which, const char* utf8, DWORD size) {
  if (size == 0) return;
  const HANDLE out = GetStdHandle(which);
  DWORD mode = 0, written = 0;
  if (!GetConsoleMode(out, &mode)) {
    WriteFile(out, utf8, size, &written, nullptr);
    return;
  }
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(size), nullptr, 0);
  Buffer wide;
  if (length <= 0 || !wide.Reserve(static_cast<SIZE_T>(length) * sizeof(wchar_t))) return;
  MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(size), wide.As<wchar_t>(), length);
  WriteConsoleW(out, wide.As<wchar_t>(), static_cast<DWORD>(length), &written, nullptr);
}

// "C:\...\sundrevel.exe: " and the system's reason, on standard error.
int NotRunBecause(const wchar_t* program) {
  const DWORD error = GetLastError();
  wchar_t* reason = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
  for (const wchar_t* part : {program, L": ", reason ? static_cast<const wchar_t*>(reason) : L"?\r\n"}) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, part, -1, nullptr, 0, nullptr, nullptr);
    Buffer utf8;
    if (length > 1 && utf8.Reserve(static_cast<SIZE_T>(length))) {
      WideCharToMultiByte(CP_UTF8, 0, part, -1, utf8.As<char>(), length, nullptr, nullptr);
      Write(STD_ERROR_HANDLE, utf8.As<char>(), static_cast<DWORD>(length - 1));
    }
  }
  if (reason) LocalFree(reason);
  return NotRun;
}

// No command, or /tray alone: a start of the program for itself.
bool StartsTheProgramAlone(int argc, wchar_t** argv) {
  return argc == 1 || (argc == 2 && (lstrcmpiW(argv[1], L"/tray") == 0 || lstrcmpiW(argv[1], L"-tray") == 0));
}

// The program on its own, holding none of this console's handles (and
// under Wine none of its files underneath either, which it gives a child
// that is not detached).
int StartDetached(wchar_t* program, wchar_t* line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program, line, nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &started)) {
    return NotRunBecause(program);
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Buffer program, line;
  if (!ProgramPath(program) || !CommandLine(program.As<wchar_t>(), argc, argv, line)) return NotRun;
  if (StartsTheProgramAlone(argc, argv)) return StartDetached(program.As<wchar_t>(), line.As<wchar_t>());

  Pipe output, errors;
  if (!output.Open() || !errors.Open()) return NotRunBecause(program.As<wchar_t>());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output.write.get();
  startup.hStdError = errors.write.get();
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.As<wchar_t>(), line.As<wchar_t>(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &started)) {
    return NotRunBecause(program.As<wchar_t>());
  }
  const Handle process(started.hProcess), thread(started.hThread);
  // Only the program holds the pipes' write ends now: the reads end with it.
  output.write.reset();
  errors.write.reset();
  Buffer printed, failed;
  const DWORD printedSize = ReadAll(output.read.get(), printed);
  const DWORD failedSize = ReadAll(errors.read.get(), failed);
  WaitForSingleObject(process.get(), INFINITE);
  Write(STD_OUTPUT_HANDLE, printed.As<char>(), printedSize);
  Write(STD_ERROR_HANDLE, failed.As<char>(), failedSize);
  DWORD code = NotRun;
  GetExitCodeProcess(process.get(), &code);
  return static_cast<int>(code);
}
