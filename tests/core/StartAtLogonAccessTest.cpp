#include <gtest/gtest.h>

#include "StartAtLogon.h"
#include "fakes/MemoryRegistry.h"

namespace {

TEST(StartAtLogonAccess, ReadsWithKeyReadAndWritesWithTheWow64Mask) {
  MemoryRegistry registry;
  EnsureAutoRun(registry, AutoRunName, u"C:\\a.exe");
  ASSERT_EQ(registry.openings.size(), 2u);
  EXPECT_FALSE(registry.openings[0].forWriting);
  EXPECT_EQ(registry.openings[0].access, 0x20019u);  // KEY_READ
  EXPECT_TRUE(registry.openings[1].forWriting);
  EXPECT_EQ(registry.openings[1].access, 0x2021Fu);  // KEY_READ | KEY_WRITE | KEY_WOW64_32KEY
  EXPECT_EQ(registry.openings[1].path, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}

TEST(StartAtLogonAccess, AWriteThatIsRefusedNamesTheValue) {
  MemoryRegistry registry;
  registry.refuseWriting = true;
  try {
    EnsureAutoRun(registry, AutoRunName, u"C:\\a.exe");
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.Text(), u"Failed to set data for 'SundrevelCN'");
  }
}

}  // namespace
