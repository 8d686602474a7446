// Tells what the program shows, for the end-to-end tests, one line per item
// in UTF-8:
//   probe windows   every top-level window: class, title, visibility,
//                   rectangle, owner's class, window region
//   probe tip       the text of every tool of every tooltip window, read from
//                   the process that owns it (the tray icon's hint among them)
//   probe dialog    the title, texts and buttons of each message box
//   probe close     asks the program to close, as its taskbar button's menu
//                   would: WM_CLOSE to its application window
//   probe balloonclick
//                   tells the program that its balloon was clicked, as the
//                   Windows shell does (Wine's tray does not): NIN_BALLOONUSERCLICK
//                   through the tray icon's callback message, to the icon's
//                   own window
//   probe stay      a small window in the screen's corner until it is
//                   closed (title probe_stay), which screen readers find as
//                   they find the program's windows: with it, Wine's desktop and
//                   tray stay up between the programs of the tests, instead of
//                   ending and starting again under them
//   probe foreground
//                   the title of the window that has the focus, if any
//   probe settingchange AREA
//                   tells every window that a setting changed, as Windows
//                   does when it has applied Group Policy ("Policy")
//   probe accessible TITLE
//                   what screen readers find in the visible window of that
//                   title, depth first: "DEPTH ROLE name=NAME value=VALUE
//                   action=DEFAULT ACTION", through AccessibleObjectFromWindow
//   probe focused TITLE
//                   what screen readers find in the control that has the
//                   keyboard focus in the window of that title, as above
//   probe readonly KEY | probe writable KEY
//                   lets no one write to a key of HKEY_CURRENT_USER, or
//                   everyone again
//   probe endsession
//                   tells the program that the session ends, as Windows does
//                   at logoff: WM_QUERYENDSESSION, then WM_ENDSESSION(TRUE)
//   probe controls TITLE
//                   the system controls in the window of that title: class,
//                   text, check state or date and time, rectangle
//   probe message EXE ID LANGID [STRING ...]
//                   the event log's message ID of that language (hex, 804)
//                   from an exe's message table, filled in with the strings,
//                   as Event Viewer shows it
//   probe limited EXE [ARG ...]
//                   runs a program with the limited half of this user's
//                   token, as Windows starts a user's programs where User
//                   Account Control is on (Wine starts every program with
//                   the full, elevated half), and ends with its exit code
//   probe watch KEY VALUE MS
//                   a value of a key of HKEY_CURRENT_USER, read every 5 ms:
//                   "ready" once it has been read, then "changed" as soon
//                   as it reads otherwise, or "unchanged" after MS
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
#include <sddl.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <vector>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// A top-level window's title, as the system keeps it: no message is sent,
// so a program that is busy or ending cannot hold the probe.
std::wstring TitleOf(HWND window) {
  wchar_t title[1024] = {};
  GetWindowTextW(window, title, 1024);
  return title;
}

// Asked of the window itself: controls such as an edit box keep their text
// where GetWindowText does not look from another process.
std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000, &length);
  return text;
}

// A message to another program's window, given up on when it does not
// answer: a window that is going away (Wine's tray between two programs)
// must not hold the probe.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result)) return 0;
  return static_cast<LRESULT>(result);
}

std::string RegionOf(HWND window) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(window, region);
  RECT box{};
  GetRgnBox(region, &box);
  DeleteObject(region);
  if (kind == ERROR) return "none";
  char text[64];
  std::snprintf(text, sizeof text, "%s:%ld,%ld,%ld,%ld", kind == COMPLEXREGION ? "complex" : "simple",
                box.left, box.top, box.right, box.bottom);
  return text;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
  RECT rect{};
  GetWindowRect(window, &rect);
  const HWND owner = GetWindow(window, GW_OWNER);
  const bool topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  std::printf("window class=%s title=%s visible=%d rect=%ld,%ld,%ld,%ld owner=%s region=%s topmost=%d\n",
              Utf8(ClassOf(window)).c_str(), Utf8(TitleOf(window)).c_str(), IsWindowVisible(window) ? 1 : 0,
              rect.left, rect.top, rect.right, rect.bottom, owner ? Utf8(ClassOf(owner)).c_str() : "-",
              RegionOf(window).c_str(), topmost ? 1 : 0);
  return TRUE;
}

// A tooltip keeps its tools' texts in its own process: ask it to copy them
// into memory there, and read that back.
void PrintTools(HWND tooltip) {
  DWORD pid = 0;
  GetWindowThreadProcessId(tooltip, &pid);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return;
  constexpr SIZE_T TextLength = 1024;
  const SIZE_T size = sizeof(TOOLINFOW) + TextLength * sizeof(wchar_t);
  auto* remote = static_cast<std::byte*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  const auto tools = Ask(tooltip, TTM_GETTOOLCOUNT, 0, 0);
  for (LRESULT index = 0; remote && index < tools; ++index) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof info);
    std::vector<wchar_t> text(TextLength, L'\0');
    WriteProcessMemory(process, remote, &info, sizeof info, nullptr);
    WriteProcessMemory(process, remote + sizeof info, text.data(), TextLength * sizeof(wchar_t), nullptr);
    if (!Ask(tooltip, TTM_ENUMTOOLSW, index, reinterpret_cast<LPARAM>(remote))) continue;
    ReadProcessMemory(process, remote + sizeof info, text.data(), (TextLength - 1) * sizeof(wchar_t), nullptr);
    if (text[0]) std::printf("tip %s\n", Utf8(text.data()).c_str());
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
}

BOOL CALLBACK PrintTip(HWND window, LPARAM) {
  if (ClassOf(window) == L"tooltips_class32") PrintTools(window);
  return TRUE;
}

BOOL CALLBACK PrintDialogText(HWND child, LPARAM) {
  const std::wstring kind = ClassOf(child), text = TextOf(child);
  if (kind == L"Static" && !text.empty()) std::printf("text %s\n", Utf8(text).c_str());
  if (kind == L"Button") {
    RECT rect{};
    GetWindowRect(child, &rect);
    std::printf("button %s rect=%ld,%ld,%ld,%ld\n", Utf8(text).c_str(), rect.left, rect.top, rect.right, rect.bottom);
  }
  return TRUE;
}

BOOL CALLBACK PrintDialog(HWND window, LPARAM) {
  if (ClassOf(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  std::printf("dialog %s\n", Utf8(TitleOf(window)).c_str());
  EnumChildWindows(window, PrintDialogText, 0);
  return TRUE;
}

// A date-time picker's value, copied in its own process and read back.
std::string PickerValue(HWND picker) {
  DWORD pid = 0;
  GetWindowThreadProcessId(picker, &pid);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return "?";
  void* remote = VirtualAllocEx(process, nullptr, sizeof(SYSTEMTIME), MEM_COMMIT, PAGE_READWRITE);
  SYSTEMTIME value{};
  if (remote && Ask(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(remote)) == GDT_VALID) {
    ReadProcessMemory(process, remote, &value, sizeof value, nullptr);
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", value.wYear, value.wMonth, value.wDay,
                value.wHour, value.wMinute, value.wSecond);
  return text;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  const std::wstring kind = ClassOf(control);
  RECT rect{};
  GetWindowRect(control, &rect);
  std::string state;
  if (kind == L"Button") state = Ask(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? " checked=1" : " checked=0";
  if (kind == L"SysDateTimePick32") state = " value=" + PickerValue(control);
  if (kind == L"SundrevelControl") return TRUE;
  std::printf("control class=%s text=%s%s rect=%ld,%ld,%ld,%ld\n", Utf8(kind).c_str(), Utf8(TextOf(control)).c_str(),
              state.c_str(), rect.left, rect.top, rect.right, rect.bottom);
  return TRUE;
}

BOOL CALLBACK PrintControlsOf(HWND window, LPARAM title) {
  if (TitleOf(window) == reinterpret_cast<const wchar_t*>(title)) EnumChildWindows(window, PrintControl, 0);
  return TRUE;
}

BOOL CALLBACK CloseApplication(HWND window, LPARAM) {
  if (ClassOf(window) == L"SundrevelUtility" && TitleOf(window) == L"sundrevel") PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// The program's tray icon: id 1, callback message WM_APP + 1, on its own
// window.
BOOL CALLBACK ClickBalloon(HWND window, LPARAM) {
  if (ClassOf(window) == L"SundrevelUtility" && TitleOf(window) == L"Sundrevel.TrayIcon") {
    PostMessageW(window, WM_APP + 1, 1, NIN_BALLOONUSERCLICK);
  }
  return TRUE;
}

// The key's access list: `rights` for everyone, nothing else. Its owner may
// always change the list again.
int SetKeyAccess(const wchar_t* path, const wchar_t* rights) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, WRITE_DAC | READ_CONTROL, &key) != ERROR_SUCCESS) return 1;
  const std::wstring descriptor = std::wstring(L"D:P(A;;") + rights + L";;;WD)";
  PSECURITY_DESCRIPTOR security = nullptr;
  LONG status = ERROR_INVALID_PARAMETER;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1, &security, nullptr)) {
    status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, security);
    LocalFree(security);
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? 0 : 1;
}

// The value's data; empty when there is no such value.
std::vector<BYTE> ValueData(HKEY key, const wchar_t* name) {
  BYTE data[1024];
  DWORD size = sizeof data;
  if (RegQueryValueExW(key, name, nullptr, nullptr, data, &size) != ERROR_SUCCESS) return {};
  return {data, data + size};
}

int WatchValue(const wchar_t* path, const wchar_t* name, DWORD timeout) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 1;
  const std::vector<BYTE> before = ValueData(key, name);
  std::printf("ready\n");
  std::fflush(stdout);
  bool changed = false;
  for (const DWORD start = GetTickCount(); !changed && GetTickCount() - start < timeout; Sleep(5)) {
    changed = ValueData(key, name) != before;
  }
  std::printf(changed ? "changed\n" : "unchanged\n");
  std::fflush(stdout);
  RegCloseKey(key);
  return changed ? 0 : 1;
}

BOOL CALLBACK EndSession(HWND window, LPARAM) {
  if (ClassOf(window) != L"SundrevelUtility" || TitleOf(window) != L"sundrevel") return TRUE;
  DWORD_PTR agreed = 0;
  SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &agreed);
  std::printf("query %d\n", static_cast<int>(agreed));
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &ignored);
  return FALSE;
}

std::string Bstr(BSTR text) {
  std::string utf8 = text ? Utf8(std::wstring(text, SysStringLen(text))) : "";
  SysFreeString(text);
  return utf8;
}

// One object and, below it, its children: objects of their own, or
// elements that the object answers for by number.
void PrintAccessible(IAccessible* object, VARIANT self, int depth) {
  BSTR name = nullptr, value = nullptr, action = nullptr;
  VARIANT role{};
  object->get_accName(self, &name);
  object->get_accValue(self, &value);
  object->get_accDefaultAction(self, &action);
  object->get_accRole(self, &role);
  wchar_t roleText[64] = L"?";
  if (role.vt == VT_I4) GetRoleTextW(static_cast<DWORD>(role.lVal), roleText, 64);
  std::printf("%d %s name=%s value=%s action=%s\n", depth, Utf8(roleText).c_str(), Bstr(name).c_str(),
              Bstr(value).c_str(), Bstr(action).c_str());
  if (self.lVal != CHILDID_SELF || depth > 6) return;
  long count = 0;
  object->get_accChildCount(&count);
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  long got = 0;
  if (count == 0 || FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return;
  for (long i = 0; i < got; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    if (child.vt == VT_DISPATCH && child.pdispVal) {
      IAccessible* inner = nullptr;
      if (SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&inner)))) {
        VARIANT itself{};
        itself.vt = VT_I4;
        itself.lVal = CHILDID_SELF;
        PrintAccessible(inner, itself, depth + 1);
        inner->Release();
      }
    } else if (child.vt == VT_I4) {
      PrintAccessible(object, child, depth + 1);
    }
    VariantClear(&child);
  }
}

// What screen readers find in a window's client area, and below it.
void PrintAccessibleClient(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)))) {
    return;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  PrintAccessible(object, self, 0);
  object->Release();
}

BOOL CALLBACK PrintAccessibleWindow(HWND window, LPARAM title) {
  if (!IsWindowVisible(window) || TitleOf(window) != reinterpret_cast<const wchar_t*>(title)) return TRUE;
  PrintAccessibleClient(window);
  return FALSE;
}

BOOL CALLBACK PrintFocusedControl(HWND window, LPARAM title) {
  if (!IsWindowVisible(window) || TitleOf(window) != reinterpret_cast<const wchar_t*>(title)) return TRUE;
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndFocus) {
    PrintAccessibleClient(thread.hwndFocus);
  }
  return FALSE;
}

// Answers screen readers with an accessible object of its own, passed to
// them as the program passes its own: whether they find it tells whether
// this Wine can pass one from process to process at all.
LRESULT CALLBACK StayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
    IAccessible* object = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)))) {
      return 0;
    }
    const LRESULT result = LresultFromObject(IID_IAccessible, wParam, object);
    object->Release();
    return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int Stay() {
  CoInitialize(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = StayProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ProbeStay";
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"ProbeStay", L"probe_stay", WS_POPUP | WS_VISIBLE,
                                      GetSystemMetrics(SM_CXSCREEN) - 4, GetSystemMetrics(SM_CYSCREEN) - 4, 4, 4,
                                      nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

// A window titled `title`, as a program's progress window: WM_CLOSE
// destroys it, and the program goes on without it until it is ended.
int Titled(const wchar_t* title) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ProbeTitled";
  RegisterClassW(&windowClass);
  if (!CreateWindowExW(0, L"ProbeTitled", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 120, nullptr,
                       nullptr, windowClass.hInstance, nullptr)) {
    return 1;
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

BOOL CALLBACK CloseTitled(HWND window, LPARAM title) {
  if (TitleOf(window) == reinterpret_cast<const wchar_t*>(title)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// Runs argv[0] with the arguments after it, each in double quotes, with
// the limited token; waits for it to end.
int RunLimited(int argc, wchar_t** argv) {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return 1;
  TOKEN_LINKED_TOKEN linked{};
  DWORD size = 0;
  const bool found = GetTokenInformation(opened, TokenLinkedToken, &linked, sizeof linked, &size);
  CloseHandle(opened);
  if (!found) return 1;
  std::wstring commandLine;
  for (int i = 0; i < argc; ++i) commandLine += (i ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  const bool ran = CreateProcessAsUserW(linked.LinkedToken, argv[0], commandLine.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &started);
  CloseHandle(linked.LinkedToken);
  if (!ran) return 1;
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return static_cast<int>(code);
}

// A message of an exe's message table, read as Event Viewer reads it:
// the exe as data, %1 ... filled in from `strings`.
int PrintMessage(const wchar_t* exe, DWORD id, WORD language, wchar_t** strings) {
  const HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return 1;
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY, module, id,
      language, reinterpret_cast<wchar_t*>(&text), 0, reinterpret_cast<va_list*>(strings));
  FreeLibrary(module);
  if (length == 0) return 1;
  std::printf("%s\n", Utf8(text).c_str());
  LocalFree(text);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring what = argc > 1 ? argv[1] : L"";
  if (what == L"windows") return EnumWindows(PrintWindow, 0) ? 0 : 1;
  if (what == L"tip") return EnumWindows(PrintTip, 0) ? 0 : 1;
  if (what == L"dialog") return EnumWindows(PrintDialog, 0) ? 0 : 1;
  if (what == L"close") return EnumWindows(CloseApplication, 0) ? 0 : 1;
  if (what == L"balloonclick") return EnumWindows(ClickBalloon, 0) ? 0 : 1;
  if (what == L"endsession") {
    EnumWindows(EndSession, 0);
    return 0;
  }
  if (what == L"stay") return Stay();
  if (what == L"titled" && argc > 2) return Titled(argv[2]);
  if (what == L"closetitled" && argc > 2) return EnumWindows(CloseTitled, reinterpret_cast<LPARAM>(argv[2])) ? 0 : 1;
  if (what == L"foreground") {
    const HWND window = GetForegroundWindow();
    std::printf("foreground title=%s\n", window ? Utf8(TitleOf(window)).c_str() : "");
    return 0;
  }
  if (what == L"settingchange" && argc > 2) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(argv[2]), SMTO_ABORTIFHUNG, 5000,
                        &ignored);
    return 0;
  }
  if (what == L"accessible" && argc > 2) {
    CoInitialize(nullptr);
    EnumWindows(PrintAccessibleWindow, reinterpret_cast<LPARAM>(argv[2]));
    CoUninitialize();
    return 0;
  }
  if (what == L"focused" && argc > 2) {
    CoInitialize(nullptr);
    EnumWindows(PrintFocusedControl, reinterpret_cast<LPARAM>(argv[2]));
    CoUninitialize();
    return 0;
  }
  if (what == L"readonly" && argc > 2) return SetKeyAccess(argv[2], L"KR");
  if (what == L"writable" && argc > 2) return SetKeyAccess(argv[2], L"KA");
  if (what == L"watch" && argc > 4) return WatchValue(argv[2], argv[3], std::wcstoul(argv[4], nullptr, 10));
  if (what == L"controls" && argc > 2) {
    return EnumWindows(PrintControlsOf, reinterpret_cast<LPARAM>(argv[2])) ? 0 : 1;
  }
  if (what == L"limited" && argc > 2) return RunLimited(argc - 2, argv + 2);
  if (what == L"message" && argc > 4) {
    return PrintMessage(argv[2], std::wcstoul(argv[3], nullptr, 10),
                        static_cast<WORD>(std::wcstoul(argv[4], nullptr, 16)), argv + 5);
  }
  std::fprintf(stderr, "usage: probe windows|tip|dialog|close|balloonclick|endsession|controls TITLE|stay|foreground|settingchange AREA|accessible TITLE|focused TITLE|readonly KEY|writable KEY|limited EXE [ARG ...]|watch KEY VALUE MS|message EXE ID LANGID [STRING ...]\n");
  return 2;
}
