#pragma once

#include <windows.h>

#include "Registry.h"
#include "UniqueHandle.h"

using UniqueHkey = UniqueHandle<HKEY, &RegCloseKey>;

// A hive, through the Win32 registry functions.
class WinRegistry : public Registry {
 public:
  // The current user's hive, or another (the machine's, for policies).
  explicit WinRegistry(HKEY root = HKEY_CURRENT_USER) : root_(root) {}

  // Asks KEY_READ; when that is refused, the narrower read rights.
  std::unique_ptr<RegistryKey> OpenForReading(std::u16string_view path) override;
  // Non-volatile.
  std::unique_ptr<RegistryKey> OpenForWriting(std::u16string_view path,
                                              std::uint32_t access) override;

 private:
  HKEY root_;
};
