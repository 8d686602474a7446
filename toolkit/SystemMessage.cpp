/*
 * Lets Windows allocate and fill the message text, copies it and trims the line end, then falls
 * back to the number if nothing is left.
 */
#include "SystemMessage.h"

#include <memory>

#include "TaskTexts.h"

std::u16string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Windows allocates the buffer, so LocalFree must free it. When the call fails, the pointer
  // stays null and nothing is freed.
  const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(text, &LocalFree);
  std::u16string message = text ? std::u16string(reinterpret_cast<const char16_t*>(text), length) : u"";
  while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' ')) {
    message.pop_back();
  }
  if (message.empty()) message = u"Error " + Digits(error, 1);
  return message;
}
