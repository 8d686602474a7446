#include "UserAccount.h"

#include "Handles.h"

namespace {

std::vector<BYTE> TokenUserSid() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
  const UniqueKernelHandle token(opened);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  if (!IsValidSid(sid)) return {};
  const BYTE* first = static_cast<const BYTE*>(sid);
  return {first, first + GetLengthSid(sid)};
}

std::wstring AccountName(PSID sid) {
  wchar_t name[256], domain[256];
  DWORD nameSize = std::size(name), domainSize = std::size(domain);
  SID_NAME_USE use{};
  if (sid && LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
    return domainSize ? std::wstring(domain) + L'\\' + name : std::wstring(name);
  }
  DWORD size = std::size(name);
  return GetUserNameW(name, &size) ? std::wstring(name) : std::wstring();
}

}  // namespace

UserAccount CurrentUserAccount() {
  UserAccount account{TokenUserSid(), {}};
  account.name = AccountName(account.Sid());
  return account;
}
