/*
 * Checks how EnsureAutoRun settles the user's Run value, using one in-memory registry for the user
 * and one for the machine. The first is opened and written; what the second holds decides whether
 * the user needs a value at all.
 */
#include <gtest/gtest.h>

#include "StartAtLogon.h"
#include "fakes/Bytes.h"
#include "fakes/MemoryRegistry.h"

namespace {

TEST(StartAtLogonAccess, ReadsWithKeyReadAndWritesWithTheWow64Mask) {
  MemoryRegistry registry, machine;
  EnsureAutoRun(registry, machine, AutoRunName, u"C:\\a.exe");
  // The user's value is read before it is written. The machine's openings are recorded in its own
  // registry, so they don't count here.
  ASSERT_EQ(registry.openings.size(), 2u);
  EXPECT_FALSE(registry.openings[0].forWriting);
  EXPECT_EQ(registry.openings[0].access, 0x20019u);  // KEY_READ
  EXPECT_TRUE(registry.openings[1].forWriting);
  // 0x20019 | 0x20006 | 0x200 = 0x2021F.
  EXPECT_EQ(registry.openings[1].access, 0x2021Fu);  // KEY_READ | KEY_WRITE | KEY_WOW64_32KEY
  EXPECT_EQ(registry.openings[1].path, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}

TEST(StartAtLogonAccess, AWriteThatIsRefusedNamesTheValue) {
  MemoryRegistry registry, machine;
  registry.refuseWriting = true;
  try {
    EnsureAutoRun(registry, machine, AutoRunName, u"C:\\a.exe");
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.Text(), u"Failed to set data for 'SundrevelCN'");
  }
}

// A per-machine install starts the program for everyone, in the tray or
// not: the user's own Run value would start it twice, and goes.
TEST(StartAtLogonAccess, TheUsersValueGoesWhereTheMachineStartsThisProgram) {
  for (const char16_t* machineValue : {u"\"C:\\Program Files\\Sundrevel\\sundrevel.exe\"",
                                       u"\"C:\\Program Files\\Sundrevel\\sundrevel.exe\" /tray"}) {
    MemoryRegistry user, machine;
    // The stored command is quoted and may carry an argument, while the path passed in is bare;
    // both forms must still match it.
    machine.keys[std::u16string(RunKeyPath)][std::u16string(AutoRunName)] =
        RegistryValue{RegistryType::String, TextBytes(machineValue)};
    EnsureAutoRun(user, machine, AutoRunName, u"C:\\Program Files\\Sundrevel\\sundrevel.exe");
    // With no value to remove, not even an empty Run key may be created.
    EXPECT_TRUE(user.keys.empty());
    user.keys[std::u16string(RunKeyPath)][std::u16string(AutoRunName)] =
        RegistryValue{RegistryType::String, TextBytes(u"\"C:\\Users\\a\\Sundrevel\\sundrevel.exe\"")};
    EnsureAutoRun(user, machine, AutoRunName, u"C:\\Program Files\\Sundrevel\\sundrevel.exe");
    // The key itself stays, or at() would throw.
    EXPECT_TRUE(user.keys.at(std::u16string(RunKeyPath)).empty()) << "a per-user copy's value";
    EnsureAutoRun(user, machine, AutoRunName, u"D:\\Portable\\sundrevel.exe");  // another copy
    EXPECT_EQ(user.keys.at(std::u16string(RunKeyPath)).size(), 1u);
  }
}

}  // namespace
