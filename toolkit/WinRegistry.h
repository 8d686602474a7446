#pragma once

#include <windows.h>

#include "Registry.h"
#include "UniqueHandle.h"

using UniqueHkey = UniqueHandle<HKEY, &RegCloseKey>;

// The current user's hive, through the Win32 registry functions.
class WinRegistry : public Registry {
 public:
  // Asks KEY_READ; when that is refused, the narrower read rights.
  std::unique_ptr<RegistryKey> OpenForReading(std::u16string_view path) override;
  // Non-volatile.
  std::unique_ptr<RegistryKey> OpenForWriting(std::u16string_view path,
                                              std::uint32_t access) override;
};
