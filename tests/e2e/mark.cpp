// Leaves a mark when run: an empty file beside itself, named as itself
// with ".ran" after. Put where an installer might run something (a path
// that the user's registry names), it tells whether the installer did.
#include <windows.h>

#include <filesystem>
#include <fstream>

int wmain() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  std::filesystem::path mark(path);
  mark += L".ran";
  return std::ofstream(mark) ? 0 : 1;
}
