#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Types.h"

// A command line handed over to the running copy of the program in a
// WM_COPYDATA message, and its answer handed back the same way.

// Sends the arguments to the running copy's application window and waits
// for its answer; none when it did not take them. The outcome comes back as
// the message's result and the answer's text as a message of its own, which
// a sender with higher rights than the running copy lets through; should
// the text not come, the outcome is said in words.
std::optional<CommandReply> SendCommand(HWND runningCopy, const std::vector<std::u16string>& args);

// The result with which the running copy answers a command.
LRESULT AnsweredResult(const CommandReply& reply);

// A process's session, as ProcessIdToSessionId tells it (which fails with
// ERROR_ACCESS_DENIED where an ordinary process asks of an elevated one).
using SessionLookup = std::function<BOOL(DWORD process, DWORD* session)>;
BOOL LookUpSession(DWORD process, DWORD* session);

// In the running copy, for a WM_COPYDATA to its application window: one
// that carries a command line (its size and form checked, from a window of
// this user's session) is answered with `run`. False for any other. A
// sender whose session cannot be looked up is taken for one of this
// session, as no other session's window could have sent it.
bool ReceiveCommand(TMessage& message, const std::function<CommandReply(const std::vector<std::u16string>&)>& run,
                    const SessionLookup& sessionOf = LookUpSession);

// The running copy's application window hears commands from a prompt with
// other rights than its own (an ordinary prompt, where it runs elevated).
void LetCommandsThrough(HWND runningCopy);
