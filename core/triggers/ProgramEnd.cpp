#include "ProgramEnd.h"

#include <algorithm>

ProgramEnd::ProgramEnd(Processes& processes, AwaitedProgram program)
    : processes_(processes), program_(std::move(program)) {}

ProgramEnd::~ProgramEnd() {
  for (const std::uint32_t pid : opened_) processes_.Close(pid);
}

bool ProgramEnd::Running(Milliseconds steadyNow) {
  const bool wereOpened = !opened_.empty();
  std::erase_if(opened_, [this](std::uint32_t pid) { return processes_.HasEnded(pid); });
  // The last one waited for has ended: whether it started again is looked
  // at once.
  const bool lastEnded = wereOpened && opened_.empty();
  if (!looked_ || lastEnded || steadyNow - lastLook_ >= LookEvery || steadyNow < lastLook_) {
    looked_ = true;
    lastLook_ = steadyNow;
    Look();
  }
  return !opened_.empty() || !unopened_.empty();
}

void ProgramEnd::Look() {
  // One process asked for by its number ends for good: a later process
  // given the same number is another program's.
  if (program_.name.empty() && seen_ && opened_.empty() && unopened_.empty()) return;
  unopened_.clear();
  for (const std::uint32_t pid : processes_.Running(program_)) {
    if (std::find(opened_.begin(), opened_.end(), pid) != opened_.end()) continue;
    if (processes_.Open(pid)) {
      opened_.push_back(pid);
    } else {
      unopened_.push_back(pid);
    }
  }
  seen_ = seen_ || !opened_.empty() || !unopened_.empty();
}
