#pragma once

#include <string_view>

// Tells the user the answer to a command line: on the program's standard
// output (standard error when it failed) when it has one, such as a file
// or a pipe; else in the console the program was started from; else in a
// message box.
void ReportToUser(std::u16string_view text, bool failed);
