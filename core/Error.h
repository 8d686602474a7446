#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

// An error of the program's own, with a text meant for the user. The default
// error report shows Text(); what() holds the same text in UTF-8.
class AppError : public std::exception {
 public:
  explicit AppError(std::u16string text);

  const std::u16string& Text() const noexcept { return text_; }
  const char* what() const noexcept override { return utf8_.data(); }

 private:
  std::u16string text_;
  std::vector<char> utf8_;  // ends in a zero
};

// The text that the default error report shows for any exception: the
// program's own text, or what() read as UTF-8, with a full stop added when
// it does not end in one (an empty text stays empty).
std::u16string ErrorReportText(const std::exception& error);
std::u16string WithFullStop(std::u16string text);
