#include "UserOnlySecurity.h"

#include <sddl.h>

#include <vector>

#include "Handles.h"

std::vector<BYTE> CurrentUserSidBytes() {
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

std::wstring CurrentUserSid() {
  std::vector<BYTE> sid = CurrentUserSidBytes();
  wchar_t* text = nullptr;
  if (sid.empty() || !ConvertSidToStringSidW(sid.data(), &text)) return {};
  const UniqueHandle<wchar_t*, &LocalFree> owned(text);
  return owned.get();
}

UserOnlySecurity::UserOnlySecurity() {
  const std::wstring sid = CurrentUserSid();
  if (sid.empty()) return;
  // Full access for the user and SYSTEM, no one else. The medium label lets
  // an ordinary process open an object that an elevated one made (which
  // would otherwise carry the high label); XP knows no labels and refuses
  // the string, so it gets the access list alone.
  const std::wstring access = L"D:P(A;;GA;;;" + sid + L")(A;;GA;;;SY)";
  for (const std::wstring& sddl : {access + L"S:(ML;;NW;;;ME)", access}) {
    PSECURITY_DESCRIPTOR made = nullptr;
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &made, nullptr)) {
      descriptor_.reset(made);
      attributes_ = {sizeof attributes_, made, FALSE};
      return;
    }
  }
}
