// The program: one copy per user session. Starts GDI+, makes the main
// window and runs until it is closed. A start with a command line hands it
// to the running copy (started first, when a task is to be armed and none
// runs), or carries it out itself, and ends with the answer.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "CommandRequest.h"
#include "ConsoleReport.h"
#include "ErrorReport.h"
#include "ExecutableName.h"
#include "Forms.h"
#include "Gdiplus.h"
#include "Handles.h"
#include "OfflineCommand.h"
#include "SingleInstance.h"
#include "Sundrevel_main.h"
#include "Sundrevel_set.h"
#include "Sundrevel_warn.h"
#include "SystemMessage.h"
#include "WideText.h"

namespace {

// The arguments after the program's own name.
std::vector<std::u16string> CommandLineArguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> words(CommandLineToArgvW(GetCommandLineW(), &count),
                                                            &LocalFree);
  std::vector<std::u16string> args;
  for (int i = 1; words && i < count; ++i) args.push_back(Utf16(words.get()[i]));
  return args;
}

int Answer(const CommandReply& reply) {
  ReportToUser(reply.text,
               reply.failed || (reply.outcome != CommandOutcome::Done && reply.outcome != CommandOutcome::NoTask));
  if (!reply.warning.empty()) ReportToUser(reply.warning, true);
  return static_cast<int>(reply.outcome);
}

// The running copy comes forward, or takes the command; a start for the
// tray alone (a Run value's) leaves it as it is. A copy `startedForIt`
// that refused the command is told to end again unless it has work.
int CallFirst(HWND first, const std::optional<Command>& command, const std::vector<std::u16string>& args,
              bool startedForIt = false) {
  if (command && command->kind == CommandKind::Tray) return 0;
  if (args.empty()) {
    DWORD process = 0;
    GetWindowThreadProcessId(first, &process);
    AllowSetForegroundWindow(process);
    PostMessageW(first, TApplication::ShowMainFormMessage(), 0, 0);
    return 0;
  }
  if (const auto reply = SendCommand(first, args)) {
    if (startedForIt && reply->outcome != CommandOutcome::Done) {
      PostMessageW(first, TApplication::EndIfIdleMessage(), 0, 0);
    }
    return Answer(*reply);
  }
  return Answer({CommandOutcome::NoTask, std::u16string(CurrentTexts().noAnswer), true});
}

// Starts the program in the tray as a process of its own: it inherits no
// handle, so that whoever waits on this process's output (a batch file, a
// pipe) is not kept waiting on it, and it works in the program's folder.
// Its standard handles are named as the NUL device, which it never uses:
// Wine would otherwise give it this process's error output underneath.
std::optional<std::u16string> StartTrayCopy() {
  const std::wstring path = Wide(ExecutablePath());
  std::wstring commandLine = L"\"" + path + L"\" /tray";
  const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
  const UniqueKernelHandle nul = OpenedFile(CreateFileW(
      L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (nul) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
  }
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &started)) {
    return SystemMessage(GetLastError());
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return std::nullopt;
}

// No copy runs: one is started in the tray and takes the command as a
// running copy takes one, and this process answers and ends.
int HandOver(SingleInstance& instance, const std::vector<std::u16string>& args) {
  instance.GiveUp();
  if (const auto error = StartTrayCopy()) {
    return Answer({CommandOutcome::NoTask, Format(CurrentTexts().notStarted, {*error}), true});
  }
  for (int tries = 0; tries < 100; ++tries) {
    if (const HWND first = RunningCopyWindow()) return CallFirst(first, std::nullopt, args, true);
    Sleep(100);
  }
  return Answer({CommandOutcome::NoTask, std::u16string(CurrentTexts().noAnswer), true});
}

int Run(bool inTheTray) {
  const ComApartment com;
  const GdiplusSession gdiplus;
  TApplication application;
  Tfm_main& main = application.CreateForm<Tfm_main>();
  // The settings window is made when it is first wanted, not before the
  // main window's first paint.
  Tfm_set* settings = nullptr;
  main.ShowSettings = [&] {
    if (!settings) settings = &application.CreateForm<Tfm_set>(main.Scheduler(), main.TaskClock());
    settings->ShowModal();
  };
  // The warning window, likewise, when a warning first comes.
  main.Host().MakeWarningView = [&] { application.CreateForm<Tfm_warn>(main.Host()); };
  application.OnCopyData = [&](TMessage& message) {
    return ReceiveCommand(message, [&](const std::vector<std::u16string>& received) { return main.Host().RunCommand(received); });
  };
  if (inTheTray) application.ShowMainForm = false;
  application.Run();
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  UseTexts(TextsForLanguage(GetUserDefaultUILanguage()));
  const std::vector<std::u16string> args = CommandLineArguments();
  const ParsedCommand parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) return Answer(BadCommandLine(parsed.error));
  if (parsed.command && parsed.command->kind == CommandKind::Help) {
    return Answer({CommandOutcome::Done, std::u16string(CommandLineHelp())});
  }
  const bool tray = parsed.command && parsed.command->kind == CommandKind::Tray;
  SingleInstance instance(L"Sundrevel.Running");
  if (!instance.IsFirst()) {
    // A first copy that was ending leaves this one to carry on.
    if (const HWND first = instance.FindFirst(5000)) return CallFirst(first, parsed.command, args);
    if (!instance.IsFirst()) {
      return args.empty() || tray ? 0
                                  : Answer({CommandOutcome::NoTask, std::u16string(CurrentTexts().noAnswer), true});
    }
  }
  try {
    if (parsed.command && parsed.command->kind == CommandKind::Arm) return HandOver(instance, args);
    if (parsed.command && !tray) return Answer(OfflineCommand(*parsed.command));
    return Run(tray);
  } catch (...) {
    HandleCurrentException();
    return 1;
  }
}
