/*
 * Turns the runtime's failure calls into exceptions: failed allocations into the standard types,
 * failed container checks into an AppError built by Fail, which names the place when one is given.
 * Termination alone aborts.
 */
#include "GccRuntime.h"

#include <cstdarg>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "Error.h"
#include "Utf.h"

namespace {

// "Internal error (where): what", for a fault of the program, not of the
// user's data.
[[noreturn]] void Fail(std::string_view where, std::u16string_view what) {
  std::u16string text = u"Internal error";
  if (!where.empty()) text += u" (" + FromUtf8(where) + u")";
  text += u": ";
  text += what;
  throw AppError(std::move(text));
}

}  // namespace

extern "C" {

void SundrevelTerminate() {
  std::abort();
}

void SundrevelBadAlloc() {
  throw std::bad_alloc();
}

void SundrevelBadArrayNewLength() {
  throw std::bad_array_new_length();
}

void SundrevelLengthError(const char* where) {
  Fail(where ? where : "", u"a length beyond what can be held");
}

void SundrevelLogicError(const char* where) {
  Fail(where ? where : "", u"a step that cannot be taken");
}

void SundrevelOutOfRange(const char* format, ...) {
  std::string_view where = format ? format : "";
  // The fields are read only when the first is known to be a string. Otherwise the place is the
  // text before the first colon and space: "basic_string::at: __n" gives "basic_string::at".
  if (where.starts_with("%s")) {
    std::va_list fields;
    va_start(fields, format);
    const char* function = va_arg(fields, const char*);
    va_end(fields);
    where = function ? function : "";
  } else {
    where = where.substr(0, where.find(": "));
  }
  Fail(where, u"a position out of range");
}
}
