// The program: one copy per user session. Starts GDI+, makes the main
// window and runs until it is closed. A start with a command line hands it
// to the running copy, or carries it out itself.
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
#include "Forms.h"
#include "Gdiplus.h"
#include "Handles.h"
#include "OfflineCommand.h"
#include "SingleInstance.h"
#include "Sundrevel_main.h"
#include "Sundrevel_set.h"
#include "Sundrevel_warn.h"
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

// The running copy comes forward, or takes the command.
int CallFirst(HWND first, const std::vector<std::u16string>& args) {
  if (args.empty()) {
    DWORD process = 0;
    GetWindowThreadProcessId(first, &process);
    AllowSetForegroundWindow(process);
    PostMessageW(first, TApplication::ShowMainFormMessage(), 0, 0);
    return 0;
  }
  if (const auto reply = SendCommand(first, args)) return Answer(*reply);
  return Answer({CommandOutcome::NoTask, std::u16string(CurrentTexts().noAnswer), true});
}

int Run(const std::optional<Command>& command) {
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
  if (command) {
    // Started to arm a task: it waits in the tray.
    const CommandReply reply = main.Host().RunCommand(*command);
    Answer(reply);
    if (reply.outcome != CommandOutcome::Done) return static_cast<int>(reply.outcome);
    application.ShowMainForm = false;
  }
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
  SingleInstance instance(L"Sundrevel.Running");
  if (!instance.IsFirst()) {
    // A first copy that was ending leaves this one to carry on.
    if (const HWND first = instance.FindFirst(5000)) return CallFirst(first, args);
    if (!instance.IsFirst()) {
      return args.empty() ? 0 : Answer({CommandOutcome::NoTask, std::u16string(CurrentTexts().noAnswer), true});
    }
  }
  try {
    if (parsed.command && parsed.command->kind != CommandKind::Arm) return Answer(OfflineCommand(*parsed.command));
    return Run(parsed.command);
  } catch (...) {
    HandleCurrentException();
    return 1;
  }
}
