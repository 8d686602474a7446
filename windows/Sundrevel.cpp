// The program: one copy per user session. Starts GDI+ and the common
// controls, makes the main window and runs until it is closed.
#include <windows.h>
#include <commctrl.h>

#include "Application.h"
#include "Forms.h"
#include "Gdiplus.h"
#include "SingleInstance.h"
#include "Sundrevel_main.h"
#include "Sundrevel_set.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const SingleInstance instance(L"Sundrevel.Running");
  if (!instance.IsFirst()) {
    instance.CallFirst();
    return 0;
  }
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES;
  InitCommonControlsEx(&controls);
  const GdiplusSession gdiplus;
  try {
    TApplication application;
    Tfm_main& main = application.CreateForm<Tfm_main>();
    Tfm_set& settings = application.CreateForm<Tfm_set>(main.Scheduler(), main.TaskClock());
    main.ShowSettings = [&settings] { settings.ShowModal(); };
    application.Run();
  } catch (...) {
    HandleCurrentException();
    return 1;
  }
  return 0;
}
