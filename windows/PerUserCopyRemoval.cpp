#include "PerUserCopyRemoval.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "Elevation.h"
#include "ExecutableName.h"
#include "PerUserCopy.h"
#include "StartAtLogon.h"
#include "WideText.h"

namespace {

// Gone, or never there.
bool Deleted(const std::wstring& file) {
  return DeleteFileW(file.c_str()) || GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// The files that the per-user installer put there, and the folder when
// nothing else is left in it. False while its program cannot be deleted.
bool RemoveFiles(const std::wstring& folder) {
  if (!Deleted(folder + L"\\sundrevel.exe")) return false;
  Deleted(folder + L"\\sundrevel.com");
  Deleted(folder + L"\\uninstall.exe");
  RemoveDirectoryW(folder.c_str());
  return true;
}

// The per-user installer's entry, in the user's own Start menu.
void RemoveStartMenuEntry() {
  wchar_t programs[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs))) return;
  const std::wstring folder = std::wstring(programs) + L"\\Sundrevel";
  Deleted(folder + L"\\Sundrevel.lnk");
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

void RemoveReplacedPerUserCopy(Registry& user, Registry& machine) {
  try {
    const auto folder = PerUserCopyToRemove(user, machine, ExecutablePath(), RunsElevated());
    if (!folder || !RemoveFiles(Wide(*folder))) return;
    RemoveStartMenuEntry();
    SetAutoRun(user, AutoRunName, {}, false);
    // Last: while the record is there, the next start tries again.
    RegDeleteKeyW(HKEY_CURRENT_USER, Wide(UserUninstallKeyPath).c_str());
  } catch (const AppError&) {
    // The record or the Run value could not be read or written: the next
    // start tries again.
  }
}
