#pragma once

#include <string_view>

#include "AsciiCase.h"
#include "Registry.h"

// Starting with Windows: a value under the current user's Run key that
// names the executable, in double quotes. No Windows header here: the logic
// runs over any registry store.

constexpr std::u16string_view RunKeyPath = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::u16string_view AutoRunName = u"SundrevelCN";

// Whether the Run key holds `name` as `path` in double quotes, the letters
// A to Z compared without case. A value of a type that is not text (and
// not empty) is an error.
bool IsAutoRunSet(Registry& registry, std::u16string_view name, std::u16string_view path);

// Writes the value for `path` (creating the Run key when missing), or
// deletes it.
void SetAutoRun(Registry& registry, std::u16string_view name, std::u16string_view path, bool enable);

// Whether the Run key holds `name` as `path` in double quotes, alone or
// with the installers' start in the tray ("/tray" after it). The machine's
// value that starts the program marks the per-machine copy.
bool StartsProgram(Registry& registry, std::u16string_view name, std::u16string_view path);

// Writes the user's value unless it, or the machine's (a per-machine
// install's, which may ask for a start in the tray: "/tray" after the
// path), already names `path`. Where the machine's does, a value of the
// user's own goes: it would start the program a second time at logon.
void EnsureAutoRun(Registry& user, Registry& machine, std::u16string_view name, std::u16string_view path);
