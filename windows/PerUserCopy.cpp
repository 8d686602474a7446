/*
 * Finds the folder of a per-user install that can be removed because the machine's own autorun
 * entry starts the program at `path`. The uninstaller's path is read from the user's registry, and
 * passes only as a plain full path ending in uninstall.exe, in a folder other than that of `path`.
 * A failed check or a registry error gives no folder.
 */
#include "PerUserCopy.h"

#include "StartAtLogon.h"

namespace {

std::u16string_view FolderOf(std::u16string_view path) {
  const auto slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash);
}

// "C:\x\y" or "\\server\share\y", each step a name: nothing that leads
// elsewhere than it reads.
bool IsPlainFullPath(std::u16string_view path) {
  const bool drive = path.size() > 3 && path[1] == u':' && path[2] == u'\\' &&
                     ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
  const bool share = path.size() > 2 && path.substr(0, 2) == u"\\\\";
  if (!drive && !share) return false;
  if (path.find_first_of(u"/\"*?<>|") != std::u16string_view::npos) return false;
  // Leaves the steps alone: "C:\x\y" becomes "x\y", and a share keeps its server name as the first
  // step.
  std::u16string_view rest = path.substr(drive ? 3 : 2);
  if (rest.find(u'\\') == std::u16string_view::npos) return false;  // in a folder, not the root
  while (true) {
    const auto slash = rest.find(u'\\');
    const std::u16string_view step = rest.substr(0, slash);
    // An empty step comes from a doubled or trailing backslash.
    if (step.empty() || step == u"." || step == u"..") return false;
    if (slash == std::u16string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

// The uninstaller's path as recorded; empty when there is none.
std::u16string RecordedUninstaller(Registry& user) {
  const auto key = user.OpenForReading(UserUninstallKeyPath);
  if (key->HasValue(u"UninstallExe")) return key->ReadText(u"UninstallExe");
  if (!key->HasValue(u"UninstallString")) return {};
  const std::u16string quoted = key->ReadText(u"UninstallString");
  if (quoted.size() < 2 || quoted.front() != u'"') return quoted;
  const auto end = quoted.find(u'"', 1);
  return end == std::u16string::npos ? std::u16string() : quoted.substr(1, end - 1);
}

}  // namespace

std::optional<std::u16string> PerUserCopyToRemove(Registry& user, Registry& machine, std::u16string_view path,
                                                  bool elevated) {
  if (elevated) return std::nullopt;
  try {
    if (!StartsProgram(machine, AutoRunName, path)) return std::nullopt;
    const std::u16string uninstaller = RecordedUninstaller(user);
    if (!IsPlainFullPath(uninstaller)) return std::nullopt;
    const std::u16string_view folder = FolderOf(uninstaller);
    // The rest starts at the last backslash, so the whole file name must match:
    // "C:\x\myuninstall.exe" does not.
    if (!EqualIgnoringAsciiCase(std::u16string_view(uninstaller).substr(folder.size()), u"\\uninstall.exe")) {
      return std::nullopt;
    }
    if (EqualIgnoringAsciiCase(folder, FolderOf(path))) return std::nullopt;
    return std::u16string(folder);
  } catch (const RegistryError&) {
    return std::nullopt;  // a value that is not text names nothing
  }
}
