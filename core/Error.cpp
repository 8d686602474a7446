#include "Error.h"

#include "Utf.h"

AppError::AppError(std::u16string text)
    : std::runtime_error(ToUtf8(text)), text_(std::move(text)) {}

std::u16string WithFullStop(std::u16string text) {
  if (!text.empty() && text.back() != u'.') text += u'.';
  return text;
}

std::u16string ErrorReportText(const std::exception& error) {
  if (const auto* own = dynamic_cast<const AppError*>(&error)) return WithFullStop(own->Text());
  return WithFullStop(FromUtf8(error.what()));
}
