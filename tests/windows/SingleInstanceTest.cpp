// One copy per user, whatever the rights of each: the mutex that tells.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "SingleInstance.h"
#include "UserOnlySecurity.h"

namespace {

// Made as Windows fails it for an ordinary process when an elevated copy
// made the mutex with the elevated token's default security.
HANDLE AccessDenied(SECURITY_ATTRIBUTES*, const wchar_t*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}

TEST(SingleInstance, AMutexThatExistsButCannotBeOpenedAccessDeniedMeansACopyRuns) {
  SingleInstance instance(L"Sundrevel.Test.Denied", AccessDenied);
  EXPECT_FALSE(instance.IsFirst());
  // No window answers and the copy never ends: it stays second, pausing
  // between looks rather than spinning.
  const DWORD start = GetTickCount();
  EXPECT_EQ(instance.FindFirst(400), nullptr);
  EXPECT_GE(GetTickCount() - start, 350u);
  EXPECT_FALSE(instance.IsFirst());
}

TEST(SingleInstance, OneWhoseMutexCouldNotBeOpenedAccessDeniedIsFirstOnceTheOtherHasEnded) {
  int tries = 0;
  SingleInstance instance(L"Sundrevel.Test.DeniedThenGone", [&](SECURITY_ATTRIBUTES* security, const wchar_t* name) {
    return ++tries == 1 ? AccessDenied(security, name) : SingleInstance::CreateOwnedMutex(security, name);
  });
  EXPECT_FALSE(instance.IsFirst());
  EXPECT_TRUE(instance.WaitToBeFirst(50));
  EXPECT_TRUE(instance.IsFirst());
}

TEST(SingleInstance, WhatMakingTheMutexSaysDecidesWhoIsFirst) {
  struct Case {
    bool made;
    DWORD error;
    bool first;
  };
  const Case cases[] = {
      {true, ERROR_SUCCESS, true},
      {true, ERROR_ALREADY_EXISTS, false},
      {false, ERROR_ACCESS_DENIED, false},  // made by an elevated copy: it runs
      {false, ERROR_INVALID_HANDLE, true},  // the name taken by another kind of object
      {false, ERROR_NOT_ENOUGH_MEMORY, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFirstCopy(c.made, c.error), c.first) << c.error;
}

// The mutex's own access list: the user and SYSTEM, whatever the token's
// default (an elevated one's is the administrators').
TEST(SingleInstance, TheMutexLetsTheUsersEveryProcessOpenIt) {
  SingleInstance first(L"Sundrevel.Test.Security");
  ASSERT_TRUE(first.IsFirst());
  const HANDLE opened = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE | READ_CONTROL, FALSE, L"Local\\Sundrevel.Test.Security");
  ASSERT_TRUE(opened);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetSecurityInfo(opened, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                            &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  wchar_t* text = nullptr;
  ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                                   DACL_SECURITY_INFORMATION, &text, nullptr));
  const std::wstring sddl = text;
  LocalFree(text);
  LocalFree(descriptor);
  CloseHandle(opened);
  const std::wstring user = CurrentUserSid();
  ASSERT_FALSE(user.empty());
  EXPECT_NE(sddl.find(L";;;" + user + L")"), std::wstring::npos) << sddl;
  EXPECT_NE(sddl.find(L";;;SY)"), std::wstring::npos) << sddl;
  EXPECT_EQ(sddl.find(L";;;WD)"), std::wstring::npos) << sddl;  // not everyone's

  SingleInstance second(L"Sundrevel.Test.Security");
  EXPECT_FALSE(second.IsFirst());
}

}  // namespace
