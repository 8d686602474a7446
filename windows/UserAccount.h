#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The account the program runs as: its SID, which the event log files an
// event under, and its name as "DOMAIN\user".
struct UserAccount {
  std::vector<BYTE> sid;  // empty when the process token cannot tell it
  std::wstring name;      // empty when neither look-up answers

  PSID Sid() { return sid.empty() ? nullptr : sid.data(); }
};

// The process token's user. The name comes from the SID, or, when the
// account cannot be looked up, from GetUserNameW without its domain.
UserAccount CurrentUserAccount();
