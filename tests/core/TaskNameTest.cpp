// A task's name: what it may be, and when two names are one.
#include <gtest/gtest.h>

#include "TaskName.h"
#include "Utf.h"

namespace {

TEST(TaskName, IsOneToThirtyTwoCharactersWithoutControlCharacters) {
  const std::u16string longest(LongestTaskName, u'名');
  EXPECT_TRUE(IsTaskName(u"x"));
  EXPECT_TRUE(IsTaskName(longest));
  EXPECT_TRUE(IsTaskName(u"Backup at night / 备份 #2"));
  EXPECT_TRUE(IsTaskName(u"\u00A0\u00A0"));  // the first character after the controls
  EXPECT_FALSE(IsTaskName(u""));
  EXPECT_FALSE(IsTaskName(longest + u"x"));
  for (const char16_t control : {u'\0', u'\t', u'\n', u'\x1F', u'\x7F', u'\x85', u'\x9F'}) {
    EXPECT_FALSE(IsTaskName(std::u16string(u"a") + control + u"b")) << static_cast<int>(control);
  }
}

TEST(TaskName, NamesAreOneWhenTheyDifferInTheCaseOfTheirLetters) {
  const std::pair<const char16_t*, const char16_t*> same[] = {
      {u"Backup", u"bACKUP"},
      {u"备份 A", u"备份 a"},
      {u"ÀÉÎÕÜÞ", u"àéîõüþ"},
      {u"ŁÓDŹ Ÿ", u"łódź ÿ"},
      {u"Ĳ Ŀ Ŋ Ž", u"ĳ ŀ ŋ ž"},
      {u"ΣΟΦΊΑ ΌΣΟΣ", u"σοφία όσος"},
      {u"σοφος", u"ΣΟΦΟς"},  // final sigma
      {u"ПРИВЕТ ЁЖ Ђ", u"привет ёж ђ"},
      {u"ＡＢＣ", u"ａｂｃ"},
      {u"ſ µ", u"S Μ"},
  };
  for (const auto& [a, b] : same) {
    EXPECT_TRUE(SameTaskName(a, b)) << ToUtf8(a) << " / " << ToUtf8(b);
    EXPECT_TRUE(SameTaskName(b, a)) << ToUtf8(b) << " / " << ToUtf8(a);
  }
  const std::pair<const char16_t*, const char16_t*> different[] = {
      {u"Backup", u"Backup2"},
      {u"Backup", u"Backup "},
      {u"a", u"ａ"},      // fullwidth is not ASCII
      {u"×", u"÷"},       // the two signs among Latin-1's letters
      {u"ß", u"ss"},      // a fold to two letters is not made
      {u"İ", u"i"},       // nor Turkish's dotted capital
      {u"@[`{", u"`{@["},  // the signs beside A to Z
      {u"任务", u"任務"},
  };
  for (const auto& [a, b] : different) {
    EXPECT_FALSE(SameTaskName(a, b)) << ToUtf8(a) << " / " << ToUtf8(b);
  }
}

}  // namespace
