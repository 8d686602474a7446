#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "Handles.h"
#include "ProgramEnd.h"

// The running processes, from a snapshot of them; a process waited for is
// opened for nothing but that.
class WinProcesses : public Processes {
 public:
  std::vector<std::uint32_t> Running(const AwaitedProgram& program) override;
  bool Open(std::uint32_t pid) override;
  bool HasEnded(std::uint32_t pid) override;
  void Close(std::uint32_t pid) override;

 private:
  std::vector<std::pair<std::uint32_t, UniqueKernelHandle>> opened_;
};

// A program running with a window of its own, as the settings window
// offers it.
struct ProgramWithWindow {
  std::u16string name;   // its file name
  std::u16string title;  // its first window's
};

// The programs with a visible window on the desktop, but this one; each
// file name once, in the order of their windows from the top.
std::vector<ProgramWithWindow> ProgramsWithWindows();
