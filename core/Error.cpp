#include "Error.h"

#include "Utf.h"

AppError::AppError(std::u16string text) : text_(std::move(text)), utf8_(Utf8Bytes(text_)) {
  utf8_.push_back('\0');
}

std::u16string WithFullStop(std::u16string text) {
  if (!text.empty() && text.back() != u'.') text += u'.';
  return text;
}

// The program's own errors keep their text in what() too, as UTF-8.
std::u16string ErrorReportText(const std::exception& error) {
  return WithFullStop(FromUtf8(error.what()));
}
