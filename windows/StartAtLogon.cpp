/*
 * Keeps one value under the Run key whose text is a path in double quotes. EnsureAutoRun builds on
 * the rest: it looks at the machine's value first, and writes the user's own only where the
 * machine's does not start the program.
 */
#include "StartAtLogon.h"

#include <algorithm>

namespace {

// KEY_READ | KEY_WRITE | KEY_WOW64_32KEY
constexpr std::uint32_t RunKeyWriteAccess = 0x2021F;

std::u16string Quoted(std::u16string_view path) {
  std::u16string text = u"\"";
  text += path;
  text += u'"';
  return text;
}

}  // namespace

bool IsAutoRunSet(Registry& registry, std::u16string_view name, std::u16string_view path) {
  const auto key = registry.OpenForReading(RunKeyPath);
  if (!key->HasValue(name)) return false;
  return EqualIgnoringAsciiCase(key->ReadText(name), Quoted(path));
}

void SetAutoRun(Registry& registry, std::u16string_view name, std::u16string_view path, bool enable) {
  const auto key = registry.OpenForWriting(RunKeyPath, RunKeyWriteAccess);
  if (enable) {
    key->WriteText(name, Quoted(path));
  } else {
    key->DeleteValue(name);
  }
}

bool StartsProgram(Registry& registry, std::u16string_view name, std::u16string_view path) {
  const auto key = registry.OpenForReading(RunKeyPath);
  if (!key->HasValue(name)) return false;
  const std::u16string value = key->ReadText(name);
  const std::u16string quoted = Quoted(path);
  return EqualIgnoringAsciiCase(value, quoted) || EqualIgnoringAsciiCase(value, quoted + u" /tray");
}

void EnsureAutoRun(Registry& user, Registry& machine, std::u16string_view name, std::u16string_view path) {
  if (StartsProgram(machine, name, path)) {
    if (user.OpenForReading(RunKeyPath)->HasValue(name)) SetAutoRun(user, name, path, false);
    return;
  }
  // The strict test, without "/tray": a user's value of "C:\A\p.exe" /tray does not match, so it
  // is written again as "C:\A\p.exe" alone.
  if (!IsAutoRunSet(user, name, path)) SetAutoRun(user, name, path, true);
}
