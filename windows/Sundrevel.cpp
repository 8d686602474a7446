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

#include "CallerWatch.h"
#include "CommandLine.h"
#include "CommandRequest.h"
#include "ConsoleReport.h"
#include "ErrorReport.h"
#include "Forms.h"
#include "Gdiplus.h"
#include "Handles.h"
#include "OfflineCommand.h"
#include "SingleInstance.h"
#include "Sundrevel_list.h"
#include "Sundrevel_main.h"
#include "Sundrevel_set.h"
#include "Sundrevel_warn.h"
#include "Timer.h"
#include "TrayCopy.h"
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

// No copy runs: one is started in the tray and takes the command as a
// running copy takes one, and this process answers and ends.
int HandOver(SingleInstance& instance, const std::vector<std::u16string>& args) {
  instance.GiveUp();
  const StartedCopy started = StartTrayCopy();
  if (started.error) {
    return Answer({CommandOutcome::NoTask, Format(CurrentTexts().notStarted, {*started.error}), true});
  }
  if (const HWND first = AwaitStartedCopy(started.process.get(), LongestTrayStart)) {
    return CallFirst(first, std::nullopt, args, true);
  }
  return Answer({CommandOutcome::NoTask, std::u16string(CurrentTexts().noAnswer), true});
}

// A copy started for a command ends again when the command's process gave
// up on it: looked at now and then once the copy is up, until the command
// comes or the caller is gone.
TTimer& EndIfCallerGaveUp(TApplication& application, Tfm_main& main, CallerWatch& watch) {
  auto& timer = application.Make<TTimer>();
  timer.SetInterval(500);
  timer.OnTimer = [&timer, &main, &watch] {
    if (watch.GaveUp(GetTickCount())) {
      timer.SetEnabled(false);
      main.CloseIfIdle();
    }
  };
  return timer;
}

int Run(bool inTheTray, DWORD caller) {
  const ComApartment com;
  const GdiplusSession gdiplus;
  // The caller is opened first, before its process number can go to
  // another: the main window may take long to come up.
  std::optional<CallerWatch> watch;
  if (caller) watch.emplace(caller, GetTickCount());
  TApplication application;
  Tfm_main& main = application.CreateForm<Tfm_main>();
  // The settings window is made when it is first wanted, not before the
  // main window's first paint.
  Tfm_set* settings = nullptr;
  main.ShowSettings = [&] {
    if (!settings) settings = &application.CreateForm<Tfm_set>(main.Scheduler(), main.TaskClock());
    settings->ShowModal();
  };
  // The list of every task and the settings window for named tasks,
  // likewise, each when first wanted.
  Tfm_set* namedSettings = nullptr;
  Tfm_list* list = nullptr;
  main.ShowTaskList = [&] {
    if (!list) {
      list = &application.CreateForm<Tfm_list>(main.Host());
      list->EditUnnamed = [&] { main.ShowSettings(); };
      list->EditNamed = [&](std::u16string name) {
        if (!namedSettings) namedSettings = &application.CreateForm<Tfm_set>(main.Host().Board(), main.TaskClock());
        namedSettings->EditNamed(std::move(name));
        namedSettings->ShowModal();
      };
    }
    list->Show();
    list->BringToFront();
  };
  // The warning window, likewise, when a warning first comes.
  main.Host().MakeWarningView = [&] { application.CreateForm<Tfm_warn>(main.Host()); };
  TTimer* watching = watch ? &EndIfCallerGaveUp(application, main, *watch) : nullptr;
  application.OnCopyData = [&](TMessage& message) {
    return ReceiveCommand(message, [&](const std::vector<std::u16string>& received) {
      if (watching) {
        watch->CommandCame();
        watching->SetEnabled(false);
      }
      return main.Host().RunCommand(received);
    });
  };
  LetCommandsThrough(application.Handle());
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
    return Run(tray, tray ? parsed.command->caller : 0);
  } catch (...) {
    HandleCurrentException();
    return 1;
  }
}
