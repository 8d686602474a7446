// Pieces of GCC's C++ runtime that the program replaces with smaller ones,
// so that the static exe does not carry what it never uses. Built only
// with GCC's standard library; a helper missing here shows as a duplicate
// symbol when the runtime's own file is linked for it.
#include <cstdlib>
#include <exception>
#include <new>

namespace __gnu_cxx {

// The default handler prints the uncaught exception's demangled type to
// stderr, which a GUI program does not have, and brings the demangler with
// it. Nothing is thrown out of a window procedure; here it just ends.
void __verbose_terminate_handler() {
  std::abort();
}

}  // namespace __gnu_cxx

namespace {

// A failed check of the standard library, with its message. The runtime's
// own std::length_error and the like bring a second string implementation
// and std::random_device with them.
class LibraryError : public std::exception {
 public:
  explicit LibraryError(const char* message) : message_(message) {}
  const char* what() const noexcept override { return message_; }

 private:
  const char* message_;
};

}  // namespace

// What the containers and strings call when a check fails.
namespace std {

void __throw_bad_alloc() {
  throw bad_alloc();
}

void __throw_bad_array_new_length() {
  throw bad_array_new_length();
}

void __throw_length_error(const char* message) {
  throw LibraryError(message);
}

void __throw_logic_error(const char* message) {
  throw LibraryError(message);
}

// The message's printf fields stay unfilled.
void __throw_out_of_range_fmt(const char* format, ...) {
  throw LibraryError(format);
}

}  // namespace std
