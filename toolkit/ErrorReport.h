#pragma once

#include <exception>
#include <functional>
#include <string>

// The default error report: what no handler caught is shown to the user.

// Shows an error that no handler caught; the program then goes on. The
// default report is a message box with the error's text (ending in a full
// stop), the application title as caption, an error icon and an OK button.
void ShowException(const std::exception& error);

// Something the user must know of a change that was carried out all the
// same: a message box with a warning icon, shown as the report is.
void ShowWarning(const std::u16string& text);

// For catch (...) where Windows called in: reports the exception in flight.
// No exception may unwind through a Win32 frame.
void HandleCurrentException() noexcept;

// Where no box may hold things up (the end of the session): the text of the
// exception in flight goes to the debugger output instead.
void LogCurrentException() noexcept;

// Replaces how the report is shown (tests record it); an empty function
// puts the message box back.
using ErrorReporter = std::function<void(const std::u16string& text, const std::u16string& caption)>;
void SetErrorReporter(ErrorReporter reporter);
