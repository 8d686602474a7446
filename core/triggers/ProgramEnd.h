#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform.h"

// The program a task waits for: every process of a file name, or one
// process.
struct AwaitedProgram {
  std::u16string name;     // "setup.exe", told apart without regard to case; empty for a process alone
  std::uint32_t pid = 0;   // nonzero: that one process
  bool operator==(const AwaitedProgram&) const = default;
};

// What the platform tells of the running processes.
class Processes {
 public:
  virtual ~Processes() = default;
  // The processes of the program running now.
  virtual std::vector<std::uint32_t> Running(const AwaitedProgram& program) = 0;
  // Waits for the process to end, from now on; false when it cannot be
  // opened even for that (it is then looked for again and again instead).
  virtual bool Open(std::uint32_t pid) = 0;
  // Whether an opened process has ended; it is let go once it has.
  virtual bool HasEnded(std::uint32_t pid) = 0;
  virtual void Close(std::uint32_t pid) = 0;
};

// Whether the awaited program still runs. A process that was opened is
// waited for, which costs nothing; every LookEvery the processes are looked
// for again, for those that could not be opened and for the program started
// again.
class ProgramEnd {
 public:
  ProgramEnd(Processes& processes, AwaitedProgram program);
  ~ProgramEnd();
  ProgramEnd(const ProgramEnd&) = delete;
  ProgramEnd& operator=(const ProgramEnd&) = delete;

  bool Running(Milliseconds steadyNow);
  const AwaitedProgram& Program() const { return program_; }

  static constexpr Milliseconds LookEvery = 10 * 1000;

 private:
  void Look();

  Processes& processes_;
  AwaitedProgram program_;
  std::vector<std::uint32_t> opened_, unopened_;
  bool looked_ = false;
  bool seen_ = false;  // some process of it was found running
  Milliseconds lastLook_ = 0;
};
