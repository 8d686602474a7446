#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Registry.h"

// The user's own per-user install (the installer's, without /ALLUSERS),
// which a per-machine install of the program replaces. No Windows header
// here: the logic runs over any registry store.

// Its record in the user's hive: the uninstaller's path in UninstallExe,
// or quoted in UninstallString (as earlier versions left it).
constexpr std::u16string_view UserUninstallKeyPath = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sundrevel";

// The folder of the user's per-user copy that this copy, at `path`, is to
// take away: only when this is the per-machine copy (the machine's Run
// value starts it) and the process has no more than the user's rights
// (not `elevated`), for the files and values it removes are named by the
// user's hive. Nothing for a record that does not name an uninstall.exe by
// a plain full path ("." and ".." left out), or names this copy's folder.
std::optional<std::u16string> PerUserCopyToRemove(Registry& user, Registry& machine, std::u16string_view path,
                                                  bool elevated);
