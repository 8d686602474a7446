/*
 * Keeps the table of texts in use and fills its patterns; UseTexts stores only an address, so the
 * table must outlive its use.
 */
#include "Texts.h"

namespace {

const Texts* current = &ChineseTexts;

constexpr std::uint16_t ChineseLanguage = 0x04;  // LANG_CHINESE, the primary language of a LANGID

}  // namespace

const Texts& TextsForLanguage(std::uint16_t languageId) {
  // The low ten bits are the primary language: 0x0804 and 0x0404 both give 0x04.
  return (languageId & 0x3FF) == ChineseLanguage ? ChineseTexts : EnglishTexts;
}

const Texts& CurrentTexts() {
  return *current;
}

void UseTexts(const Texts& texts) {
  current = &texts;
}

std::u16string Format(std::u16string_view pattern, std::initializer_list<std::u16string_view> args) {
  std::u16string text;
  text.reserve(pattern.size() + 32);
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char16_t c = pattern[at];
    // A placeholder with no argument is copied as it stands, and inserted text is not scanned
    // again.
    if (c == u'{' && at + 2 < pattern.size() && pattern[at + 2] == u'}' && pattern[at + 1] >= u'0' &&
        static_cast<std::size_t>(pattern[at + 1] - u'0') < args.size()) {
      text += *(args.begin() + (pattern[at + 1] - u'0'));
      at += 2;
    } else {
      text += c;
    }
  }
  return text;
}

std::u16string WithoutAccessKey(std::u16string_view caption) {
  std::u16string text;
  for (std::size_t at = 0; at < caption.size(); ++at) {
    if (caption[at] == u'&' && at + 1 < caption.size()) ++at;  // "&&" is one &
    text += caption[at];
  }
  return text;
}
