#pragma once

#include "CommandLine.h"

// A command given while no copy of the program runs, which it need not
// start for: nothing is armed then, but a stored task that would come back
// at the next start can be cancelled, and the history read.
CommandReply OfflineCommand(const Command& command);
