#pragma once

#include <string>

// The executable's full file name, as the system reports it.
std::u16string ExecutablePath();

// The program's title: its executable's file name without the extension.
std::u16string ApplicationTitle();
