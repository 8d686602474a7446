/*
 * Picks out the processes of an awaited program from a fresh snapshot and keeps a handle to each
 * one that is opened for waiting. Open adds to opened_, HasEnded polls the handle and drops it
 * once the process is gone, and Close drops it earlier. The list of programs with windows is made
 * apart from this, by joining one snapshot with a walk over the top-level windows.
 */
#include "WinProcesses.h"

#include <tlhelp32.h>

#include <algorithm>

#include "ErrorReport.h"

namespace {

struct RunningProcess {
  DWORD pid;
  std::u16string file;
};

// The processes now running: number and file name.
std::vector<RunningProcess> RunningProcesses() {
  std::vector<RunningProcess> processes;
  const UniqueKernelHandle snapshot = OpenedFile(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return processes;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    processes.push_back({entry.th32ProcessID, reinterpret_cast<const char16_t*>(entry.szExeFile)});
  }
  return processes;
}

struct ProgramSearch {
  std::vector<RunningProcess> processes;
  std::vector<ProgramWithWindow> programs;
};

// A top-level window of its own (not a tool window, not owned), with a
// title, of a program not listed yet.
void ListProgram(HWND window, ProgramSearch& search) {
  wchar_t title[256];
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) ||
      (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) || GetWindowTextW(window, title, 256) == 0) {
    return;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == GetCurrentProcessId()) return;
  for (const RunningProcess& process : search.processes) {
    if (process.pid != pid) continue;
    if (std::none_of(search.programs.begin(), search.programs.end(),
                     [&](const ProgramWithWindow& listed) { return listed.name == process.file; })) {
      search.programs.push_back({process.file, reinterpret_cast<const char16_t*>(title)});
    }
    // The pid has been found, so the search ends whether or not the program was added. A process
    // started after the snapshot matches no entry, and its window is left out.
    return;
  }
}

// No exception may pass through EnumWindows, which calls this. FALSE ends the walk, and the
// programs found so far remain.
BOOL CALLBACK ListProgramOf(HWND window, LPARAM data) {
  try {
    ListProgram(window, *reinterpret_cast<ProgramSearch*>(data));
    return TRUE;
  } catch (...) {
    HandleCurrentException();
    return FALSE;
  }
}

}  // namespace

std::vector<std::uint32_t> WinProcesses::Running(const AwaitedProgram& program) {
  const auto* name = reinterpret_cast<const wchar_t*>(program.name.c_str());
  std::vector<std::uint32_t> pids;
  // Never this program itself: it would wait for its own end.
  const DWORD self = GetCurrentProcessId();
  for (const RunningProcess& process : RunningProcesses()) {
    if (process.pid == self) continue;
    // An empty name selects by pid; otherwise case is ignored, so "Setup.EXE" matches "setup.exe",
    // and several pids can result.
    const bool ofProgram = program.name.empty()
                               ? process.pid == program.pid
                               : lstrcmpiW(reinterpret_cast<const wchar_t*>(process.file.c_str()), name) == 0;
    if (ofProgram) pids.push_back(process.pid);
  }
  return pids;
}

// While the handle is open Windows does not give the pid to another process, so HasEnded keeps
// asking about the same one.
bool WinProcesses::Open(std::uint32_t pid) {
  UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
  if (!process) return false;
  opened_.emplace_back(pid, std::move(process));
  return true;
}

bool WinProcesses::HasEnded(std::uint32_t pid) {
  const auto found = std::find_if(opened_.begin(), opened_.end(), [&](const auto& p) { return p.first == pid; });
  // A pid that was never opened, or was dropped already, counts as ended.
  if (found == opened_.end()) return true;
  // A timeout of 0 makes this a poll that returns at once.
  if (WaitForSingleObject(found->second.get(), 0) != WAIT_OBJECT_0) return false;
  opened_.erase(found);
  return true;
}

void WinProcesses::Close(std::uint32_t pid) {
  std::erase_if(opened_, [&](const auto& p) { return p.first == pid; });
}

std::vector<ProgramWithWindow> ProgramsWithWindows() {
  ProgramSearch search{RunningProcesses(), {}};
  EnumWindows(ListProgramOf, reinterpret_cast<LPARAM>(&search));
  return std::move(search.programs);
}
