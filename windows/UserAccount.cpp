/*
 * Looks up the SID first and then a name for it, so that a failed step still leaves whatever the
 * other found.
 */
#include "UserAccount.h"

#include "UserOnlySecurity.h"

namespace {

std::wstring AccountName(PSID sid) {
  wchar_t name[256], domain[256];
  DWORD nameSize = std::size(name), domainSize = std::size(domain);
  SID_NAME_USE use{};
  if (sid && LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
    // On success domainSize is the length without the terminator: 0 means no domain, hence no
    // backslash.
    return domainSize ? std::wstring(domain) + L'\\' + name : std::wstring(name);
  }
  DWORD size = std::size(name);
  return GetUserNameW(name, &size) ? std::wstring(name) : std::wstring();
}

}  // namespace

UserAccount CurrentUserAccount() {
  UserAccount account{CurrentUserSidBytes(), {}};
  account.name = AccountName(account.Sid());
  return account;
}
