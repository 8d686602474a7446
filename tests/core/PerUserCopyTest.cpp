/*
 * Checks how PerUserCopyToRemove picks the per-user folder to take away, or none, from the user's
 * registry, the machine's registry, the running program's path and whether it is elevated. Both
 * registries are held in memory: the machine's carries an auto-run command, the user's an
 * uninstall record. The first test keeps the record fixed and varies who asks; the second keeps
 * the asker fixed and varies the record. Each case builds its own registries, so none depends on
 * the one before.
 */
#include <gtest/gtest.h>

#include "PerUserCopy.h"
#include "StartAtLogon.h"
#include "fakes/Bytes.h"
#include "fakes/MemoryRegistry.h"

namespace {

// The bare path, as the running program gives it; the auto-run values below wrap the same path in
// quotes and may add a switch, so the two cannot be compared as plain text.
constexpr std::u16string_view MachineExe = u"C:\\Program Files\\Sundrevel\\sundrevel.exe";
constexpr std::u16string_view UserFolder = u"C:\\Users\\a\\AppData\\Local\\Programs\\Sundrevel";

void Put(MemoryRegistry& registry, std::u16string_view key, std::u16string_view name, std::u16string_view text) {
  registry.keys[std::u16string(key)][std::u16string(name)] = RegistryValue{RegistryType::String, TextBytes(text)};
}

// The value is the whole command as stored, with its quotes and any switch.
MemoryRegistry MachineStarting(std::u16string_view value) {
  MemoryRegistry machine;
  Put(machine, RunKeyPath, AutoRunName, value);
  return machine;
}

// The record as the per-user installer leaves it: both values.
MemoryRegistry UserWithCopyIn(std::u16string_view folder) {
  MemoryRegistry user;
  const std::u16string uninstaller = std::u16string(folder) + u"\\uninstall.exe";
  Put(user, UserUninstallKeyPath, u"UninstallExe", uninstaller);
  // Here the quotes are part of the stored text, unlike in UninstallExe, so a reader has to strip
  // them to reach the same folder.
  Put(user, UserUninstallKeyPath, u"UninstallString", u"\"" + uninstaller + u"\"");
  return user;
}

// Only the per-machine copy takes a per-user copy away, and only with the
// user's own rights: elevated, it would delete what the user's hive names
// with an administrator's.
TEST(PerUserCopy, OnlyThePerMachineCopyWithTheUsersOwnRightsTakesItAway) {
  const struct {
    const char* what;
    std::u16string_view machineValue;  // empty: none
    std::u16string_view path;
    bool elevated;
    bool removes;
  } cases[] = {
      {"the per-machine copy, started at logon", u"\"C:\\Program Files\\Sundrevel\\sundrevel.exe\" /tray", MachineExe,
       false, true},
      {"the per-machine copy, capitals aside", u"\"c:\\program files\\SUNDREVEL\\sundrevel.exe\"", MachineExe, false,
       true},
      {"the per-machine copy, elevated (an installer's start)", u"\"C:\\Program Files\\Sundrevel\\sundrevel.exe\" /tray",
       MachineExe, true, false},
      {"no per-machine install", u"", MachineExe, false, false},
      {"another copy than the machine's", u"\"C:\\Program Files\\Sundrevel\\sundrevel.exe\" /tray",
       u"D:\\Portable\\sundrevel.exe", false, false},
      {"the per-user copy itself", u"\"C:\\Program Files\\Sundrevel\\sundrevel.exe\" /tray",
       u"C:\\Users\\a\\AppData\\Local\\Programs\\Sundrevel\\sundrevel.exe", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry user = UserWithCopyIn(UserFolder);
    // An empty text stands for a registry without the key at all, not for a key with an empty
    // value.
    MemoryRegistry machine = c.machineValue.empty() ? MemoryRegistry() : MachineStarting(c.machineValue);
    const auto folder = PerUserCopyToRemove(user, machine, c.path, c.elevated);
    ASSERT_EQ(folder.has_value(), c.removes);
    if (folder) {
      EXPECT_EQ(*folder, UserFolder);
    }
    // An empty list passes too, since a case can be settled before the user's record is opened.
    EXPECT_TRUE(user.openings.empty() || !user.openings.back().forWriting) << "it only reads";
  }
}

// What the record names: a per-user install's uninstall.exe by a full
// path, in another folder than the per-machine copy's.
TEST(PerUserCopy, TheRecordMustNameAnotherFoldersUninstaller) {
  const struct {
    const char* what;
    std::u16string_view name;
    RegistryValue value;
    std::optional<std::u16string_view> folder;
  } cases[] = {
      {"UninstallExe", u"UninstallExe",
       {RegistryType::String, TextBytes(u"C:\\Users\\a\\AppData\\Local\\Programs\\Sundrevel\\uninstall.exe")},
       UserFolder},
      {"an earlier version's UninstallString", u"UninstallString",
       {RegistryType::String, TextBytes(u"\"C:\\Users\\a\\AppData\\Local\\Programs\\Sundrevel\\Uninstall.exe\"")},
       UserFolder},
      {"on a share", u"UninstallExe", {RegistryType::String, TextBytes(u"\\\\server\\home\\a\\Sundrevel\\uninstall.exe")},
       u"\\\\server\\home\\a\\Sundrevel"},
      {"the machine's own folder", u"UninstallExe",
       {RegistryType::String, TextBytes(u"C:\\PROGRAM FILES\\Sundrevel\\uninstall.exe")}, std::nullopt},
      {"a way back into it", u"UninstallExe",
       {RegistryType::String, TextBytes(u"C:\\Users\\..\\Program Files\\Sundrevel\\uninstall.exe")}, std::nullopt},
      {"a relative path", u"UninstallExe", {RegistryType::String, TextBytes(u"Sundrevel\\uninstall.exe")},
       std::nullopt},
      {"the root of a drive", u"UninstallExe", {RegistryType::String, TextBytes(u"C:\\uninstall.exe")}, std::nullopt},
      {"another program", u"UninstallExe", {RegistryType::String, TextBytes(u"C:\\Tools\\Sundrevel\\setup.exe")},
       std::nullopt},
      {"forward slashes", u"UninstallExe", {RegistryType::String, TextBytes(u"C:/Program Files/Sundrevel/uninstall.exe")},
       std::nullopt},
      {"a quote left open", u"UninstallString",
       {RegistryType::String, TextBytes(u"\"C:\\Users\\a\\Sundrevel\\uninstall.exe")}, std::nullopt},
      {"not text", u"UninstallExe", {RegistryType::Dword, DwordBytes(1)}, std::nullopt},
      {"empty", u"UninstallExe", {RegistryType::String, TextBytes(u"")}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry user;
    // Only the one value is stored, so UninstallString has to be enough without UninstallExe
    // beside it.
    user.keys[std::u16string(UserUninstallKeyPath)][std::u16string(c.name)] = c.value;
    // The asker is the one the first test accepts, so a refusal here can only come from the
    // record.
    MemoryRegistry machine = MachineStarting(u"\"C:\\Program Files\\Sundrevel\\sundrevel.exe\" /tray");
    const auto folder = PerUserCopyToRemove(user, machine, MachineExe, false);
    // An assertion that stops the test, because the comparison below reads c.folder whenever a
    // folder came back.
    ASSERT_EQ(folder.has_value(), c.folder.has_value());
    if (folder) {
      EXPECT_EQ(*folder, *c.folder);
    }
  }
  // Here the user's key itself is absent, while the "empty" case above has the key and a value
  // without text.
  MemoryRegistry none, machine = MachineStarting(u"\"C:\\Program Files\\Sundrevel\\sundrevel.exe\" /tray");
  EXPECT_FALSE(PerUserCopyToRemove(none, machine, MachineExe, false)) << "no record";
}

}  // namespace
