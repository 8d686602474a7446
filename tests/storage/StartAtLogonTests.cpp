// Start at logon, run against each store.
#include <gtest/gtest.h>

#include "StartAtLogon.h"
#include "StoreUnderTest.h"
#include "Utf.h"
#include "fakes/MemoryRegistry.h"

namespace {

// Checks how the value that starts the program at logon is recognised, written, refused and
// deleted. Tests put raw bytes under the Run key through the store, call the start-at-logon
// functions on that store's registry, and read the raw value back, so a rule is judged by what is
// really stored. The fixture removes the Run key around each test, which the missing-key test
// relies on.
constexpr std::u16string_view Exe = u"C:\\Program Files\\Sundrevel\\sundrevel.exe";
constexpr std::u16string_view Quoted = u"\"C:\\Program Files\\Sundrevel\\sundrevel.exe\"";

class StartAtLogonTest : public ::testing::Test {
 protected:
  void SetUp() override { store->RemoveKey(RunKeyPath); }
  void TearDown() override { store->RemoveKey(RunKeyPath); }

  std::unique_ptr<StoreUnderTest> store = MakeStoreUnderTest();
  // Passed to EnsureAutoRun as its second registry and left empty, so nothing found there can
  // affect whether the value is written.
  MemoryRegistry noMachineValue;  // no per-machine install
};

// A Dword without data counts as empty text here and is replaced; a Dword with data is refused, as
// a later test shows.
TEST_F(StartAtLogonTest, WritesTheQuotedPathUnlessItIsThere) {
  struct Case {
    const char* what;
    std::uint32_t type;
    Bytes stored;
    bool set;
  };
  const Case cases[] = {
      {"the quoted path", RegistryType::String, TextBytes(Quoted), true},
      {"other capitals among A to Z", RegistryType::String,
       TextBytes(u"\"c:\\PROGRAM files\\sundrevel\\SUNDREVEL.EXE\""), true},
      {"as stored, unexpanded", RegistryType::ExpandString, TextBytes(Quoted), true},
      {"the bare path", RegistryType::String, TextBytes(Exe), false},
      {"another copy", RegistryType::String, TextBytes(u"\"D:\\Sundrevel\\sundrevel.exe\""), false},
      {"empty", RegistryType::String, {}, false},
      {"empty, of another type", RegistryType::Dword, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the value written for the previous case would still be there.
    store->RemoveKey(RunKeyPath);
    store->Put(RunKeyPath, AutoRunName, c.type, c.stored);
    EXPECT_EQ(IsAutoRunSet(store->registry(), AutoRunName, Exe), c.set);
    EnsureAutoRun(store->registry(), noMachineValue, AutoRunName, Exe);
    const auto value = store->Get(RunKeyPath, AutoRunName);
    ASSERT_TRUE(value);
    // A needless rewrite would show in the cases with other capitals or the ExpandString type,
    // since writing stores the plain quoted path as String.
    if (c.set) {
      EXPECT_EQ(value->type, c.type);
      EXPECT_EQ(value->data, c.stored) << "left as it was";
    } else {
      EXPECT_EQ(value->type, RegistryType::String);
      EXPECT_EQ(value->data, TextBytes(Quoted));
    }
  }
}

// É against é makes a different path, while c against C and SUNDREVEL against sundrevel do not:
// only A to Z are folded.
TEST_F(StartAtLogonTest, CaseBeyondAToZCounts) {
  const std::u16string_view path = u"C:\\Écrans\\sundrevel.exe";
  store->Put(RunKeyPath, AutoRunName, RegistryType::String, TextBytes(u"\"C:\\écrans\\sundrevel.exe\""));
  EXPECT_FALSE(IsAutoRunSet(store->registry(), AutoRunName, path));
  store->Put(RunKeyPath, AutoRunName, RegistryType::String, TextBytes(u"\"c:\\Écrans\\SUNDREVEL.exe\""));
  EXPECT_TRUE(IsAutoRunSet(store->registry(), AutoRunName, path));
}

TEST_F(StartAtLogonTest, AMissingRunKeyIsCreated) {
  EXPECT_FALSE(store->KeyExists(RunKeyPath));
  EXPECT_FALSE(IsAutoRunSet(store->registry(), AutoRunName, Exe));
  EXPECT_FALSE(store->KeyExists(RunKeyPath)) << "checking creates nothing";
  EnsureAutoRun(store->registry(), noMachineValue, AutoRunName, Exe);
  EXPECT_EQ(store->Get(RunKeyPath, AutoRunName)->data, TextBytes(Quoted));
  EXPECT_EQ(store->ValueNames(RunKeyPath).size(), 1u);
}

TEST_F(StartAtLogonTest, AValueThatIsNotTextIsAnErrorAndStaysUntouched) {
  store->Put(RunKeyPath, AutoRunName, RegistryType::Dword, DwordBytes(1));
  try {
    EnsureAutoRun(store->registry(), noMachineValue, AutoRunName, Exe);
    // This records a failure without throwing, so the checks below still show what became of the
    // value.
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.Text(), u"Invalid data type for 'SundrevelCN'");
  }
  EXPECT_EQ(store->Get(RunKeyPath, AutoRunName)->type, RegistryType::Dword);
  EXPECT_EQ(store->Get(RunKeyPath, AutoRunName)->data, DwordBytes(1));
}

TEST_F(StartAtLogonTest, DisablingDeletesOnlyThatValue) {
  store->Put(RunKeyPath, u"Other", RegistryType::String, TextBytes(u"x"));
  SetAutoRun(store->registry(), AutoRunName, Exe, true);
  SetAutoRun(store->registry(), AutoRunName, Exe, false);
  // The second call finds no value to delete and must pass without an error.
  SetAutoRun(store->registry(), AutoRunName, Exe, false);
  EXPECT_EQ(store->ValueNames(RunKeyPath), std::vector<std::u16string>{u"Other"});
}

}  // namespace
