/*
 * Has the process that runs the desktop start the program. DesktopView goes from the list of shell
 * windows to the desktop's window, its browser, its active view and that view's scripting object;
 * StartThroughShell gets the application object from there and calls its ShellExecute. A step that
 * fails ends the attempt with null or false, before any later step.
 */
#include "ShellStart.h"

#include <windows.h>
#include <exdisp.h>
#include <shldisp.h>
#include <shlobj.h>

#include "Handles.h"

namespace {

// A BSTR, freed with its owner.
using UniqueBstr = UniqueHandle<BSTR, &SysFreeString>;

// The variant only borrows the string, which its UniqueBstr frees; clearing the variant as well
// would free it twice.
VARIANT Text(BSTR text) {
  VARIANT variant{};
  variant.vt = VT_BSTR;
  variant.bstrVal = text;
  return variant;
}

VARIANT Number(LONG value) {
  VARIANT variant{};
  variant.vt = VT_I4;
  variant.lVal = value;
  return variant;
}

// Null for a null object or one without the interface. QueryInterface has already added a
// reference, and the ComPtr takes that one over.
template <typename Interface>
ComPtr<Interface> As(IUnknown* object) {
  Interface* wanted = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_PPV_ARGS(&wanted)))) return nullptr;
  return ComPtr<Interface>(wanted);
}

// The desktop's folder view, as a script sees it: the way to the shell that
// runs the desktop.
ComPtr<IShellFolderViewDual> DesktopView() {
  IShellWindows* opened = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&opened)))) {
    return nullptr;
  }
  const ComPtr<IShellWindows> windows(opened);
  VARIANT desktop = Number(CSIDL_DESKTOP);
  VARIANT none{};
  long window = 0;
  IDispatch* found = nullptr;
  // Compared with S_OK, not tested with FAILED: when no window is found the call returns S_FALSE,
  // which counts as success.
  if (windows->FindWindowSW(&desktop, &none, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, &found) != S_OK || !found) {
    return nullptr;
  }
  const ComPtr<IDispatch> desktopWindow(found);
  const auto services = As<IServiceProvider>(desktopWindow.get());
  IShellBrowser* browser = nullptr;
  if (!services || FAILED(services->QueryService(SID_STopLevelBrowser, IID_PPV_ARGS(&browser)))) return nullptr;
  const ComPtr<IShellBrowser> topLevel(browser);
  IShellView* view = nullptr;
  if (FAILED(topLevel->QueryActiveShellView(&view)) || !view) return nullptr;
  const ComPtr<IShellView> activeView(view);
  IDispatch* background = nullptr;
  if (FAILED(activeView->GetItemObject(SVGIO_BACKGROUND, IID_PPV_ARGS(&background))) || !background) return nullptr;
  const ComPtr<IDispatch> viewObject(background);
  return As<IShellFolderViewDual>(viewObject.get());
}

}  // namespace

bool StartThroughShell(const std::wstring& program, const std::wstring& parameters, const std::wstring& folder) {
  const auto view = DesktopView();
  if (!view) return false;
  IDispatch* application = nullptr;
  if (FAILED(view->get_Application(&application)) || !application) return false;
  const ComPtr<IDispatch> shellApplication(application);
  const auto shell = As<IShellDispatch2>(shellApplication.get());
  if (!shell) return false;
  const UniqueBstr file(SysAllocString(program.c_str()));
  const UniqueBstr arguments(SysAllocString(parameters.c_str()));
  const UniqueBstr directory(SysAllocString(folder.c_str()));
  const UniqueBstr operation(SysAllocString(L"open"));
  // SysAllocString gives null when memory runs out, and a null BSTR would pass for an empty
  // string. Empty parameters still get a real BSTR and go through.
  if (!file || !arguments || !directory || !operation) return false;
  return SUCCEEDED(shell->ShellExecute(file.get(), Text(arguments.get()), Text(directory.get()),
                                       Text(operation.get()), Number(SW_SHOWNORMAL)));
}
