#include "UserOnlySecurity.h"

#include <sddl.h>

#include <vector>

#include "Handles.h"

std::wstring CurrentUserSid() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
  const UniqueKernelHandle token(opened);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) return {};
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
