// The program: one copy per user session. Starts GDI+, makes the main
// window and runs until it is closed.
#include <windows.h>

#include "ErrorReport.h"
#include "Forms.h"
#include "Gdiplus.h"
#include "SingleInstance.h"
#include "Sundrevel_main.h"
#include "Sundrevel_set.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  SingleInstance instance(L"Sundrevel.Running");
  if (!instance.IsFirst()) {
    // The first copy comes forward; one that was ending leaves this one to
    // carry on.
    if (const HWND first = instance.FindFirst(5000)) {
      DWORD process = 0;
      GetWindowThreadProcessId(first, &process);
      AllowSetForegroundWindow(process);
      PostMessageW(first, TApplication::ShowMainFormMessage(), 0, 0);
    }
    if (!instance.IsFirst()) return 0;
  }
  const GdiplusSession gdiplus;
  try {
    TApplication application;
    Tfm_main& main = application.CreateForm<Tfm_main>();
    // The settings window is made when it is first wanted, not before the
    // main window's first paint.
    Tfm_set* settings = nullptr;
    main.ShowSettings = [&] {
      if (!settings) settings = &application.CreateForm<Tfm_set>(main.Scheduler(), main.TaskClock());
      settings->ShowModal();
    };
    application.Run();
  } catch (...) {
    HandleCurrentException();
    return 1;
  }
  return 0;
}
