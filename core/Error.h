#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// An error of the program's own, with a text meant for the user. The default
// error report shows Text(); what() holds the same text in UTF-8.
class AppError : public std::runtime_error {
 public:
  explicit AppError(std::u16string text);

  const std::u16string& Text() const noexcept { return text_; }

 private:
  std::u16string text_;
};

// The text that the default error report shows for any exception: the
// program's own text, or what() read as UTF-8, with a full stop added when
// it does not end in one (an empty text stays empty).
std::u16string ErrorReportText(const std::exception& error);
std::u16string WithFullStop(std::u16string text);
