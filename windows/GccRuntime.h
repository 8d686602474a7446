#pragma once

// Smaller stand-ins for pieces of GCC's C++ runtime, so that the static exe
// does not carry what it never uses. They are plain functions of ours; the
// link of the shipped program gives them the runtime's names (see
// windows/CMakeLists.txt), and nothing here defines a name of the runtime.
extern "C" {

// For the default terminate handler, which prints the uncaught exception's
// demangled type to stderr (a GUI program has none) and brings the
// demangler with it. Nothing is thrown out of a window procedure; this just
// ends the program.
[[noreturn]] void SundrevelTerminate();

// What the containers and strings call when a check fails. The runtime's own
// std::length_error and the like bring a second string implementation and
// std::random_device with them; these throw an error with a plain text
// instead, which the error report shows.
[[noreturn]] void SundrevelBadAlloc();
[[noreturn]] void SundrevelBadArrayNewLength();
[[noreturn]] void SundrevelLengthError(const char* where);
[[noreturn]] void SundrevelLogicError(const char* where);
// `format` is a printf format whose fields the runtime fills; its first is
// the name of the function that found the position out of range when the
// format starts with it.
[[noreturn]] void SundrevelOutOfRange(const char* format, ...);
}
