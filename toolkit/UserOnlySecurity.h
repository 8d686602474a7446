#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "UniqueHandle.h"

// Security for a named object that every process of the current user may
// open, elevated or not, and SYSTEM; nobody else. By default an object
// that an elevated process makes is the administrators' alone, and a
// process of ordinary rights cannot open it even though it is the same
// user's.
class UserOnlySecurity {
 public:
  UserOnlySecurity();

  // For CreateMutexW and its kind: null (the default security) when none
  // could be made.
  SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }

 private:
  UniqueHandle<PSECURITY_DESCRIPTOR, &LocalFree> descriptor_;
  SECURITY_ATTRIBUTES attributes_{};
};

// The current user's SID, as the process token tells it: its bytes, or its
// string form ("S-1-5-21-…"); empty when the token cannot tell it.
std::vector<BYTE> CurrentUserSidBytes();
std::wstring CurrentUserSid();
