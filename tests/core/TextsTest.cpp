// The program's texts in each language.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <vector>

#include "TaskTexts.h"
#include "Texts.h"
#include "Utf.h"

namespace {

// A table holds nothing but texts: it can be gone through as a row of them.
std::span<const std::u16string_view> All(const Texts& texts) {
  // Every member of Texts has to be a string view or an array of them, because the cast below
  // reads the whole struct as one row. The row's index is then what pairs a text with its
  // translation.
  static_assert(sizeof(Texts) % sizeof(std::u16string_view) == 0);
  return {reinterpret_cast<const std::u16string_view*>(&texts), sizeof(Texts) / sizeof(std::u16string_view)};
}

// Collects the single characters that stand between braces. A set leaves out order and repeats, so
// "{1} at {0}" and "{0} {1} {0}" compare equal, as languages may order their words differently.
std::set<char16_t> Placeholders(std::u16string_view text) {
  std::set<char16_t> found;
  // Adding 2 to the index, not taking 2 from the size, keeps texts shorter than two characters
  // from wrapping the unsigned size round.
  for (std::size_t at = 0; at + 2 < text.size(); ++at) {
    if (text[at] == u'{' && text[at + 2] == u'}') found.insert(text[at + 1]);
  }
  return found;
}

TEST(Texts, EveryLanguageSaysEverythingWithTheSamePlaceholders) {
  const auto chinese = All(ChineseTexts), english = All(EnglishTexts);
  ASSERT_EQ(chinese.size(), english.size());
  for (std::size_t i = 0; i < chinese.size(); ++i) {
    SCOPED_TRACE(ToUtf8(chinese[i]));
    EXPECT_FALSE(chinese[i].empty());
    EXPECT_FALSE(english[i].empty()) << ToUtf8(english[i]);
    EXPECT_EQ(Placeholders(chinese[i]), Placeholders(english[i])) << ToUtf8(english[i]);
  }
}

// Alt and a letter reaches one control of the settings window: the first
// of two with the same letter would take it from the other.
TEST(Texts, EachAccessKeyOfTheSettingsWindowIsItsOwn) {
  // The keys are gathered afresh for each language, as one table is shown at a time and the same
  // letter may serve in both.
  for (const Texts* texts : {&ChineseTexts, &EnglishTexts}) {
    std::vector<std::u16string_view> controls{
        texts->today,         texts->everyDay,   texts->workdays,    texts->chosenDaysChoice, texts->clockTimeChoice,
        texts->minutesChoice, texts->idleChoice, texts->quietChoice,    texts->programEndChoice, texts->windowCloseChoice,
        texts->startButton,   texts->cancelButton};
    controls.insert(controls.end(), std::begin(texts->dayBoxes), std::end(texts->dayBoxes));
    controls.insert(controls.end(), std::begin(texts->actionChoices), std::end(texts->actionChoices));
    std::set<char16_t> keys;
    for (const std::u16string_view text : controls) {
      // A text with no "&", or with one as its last character, has no access key and is passed
      // over.
      const std::size_t at = text.find(u'&');
      if (at == std::u16string_view::npos || at + 1 >= text.size()) continue;
      // Letters are folded to capitals before they are compared, so "&s" and "&S" count as the
      // same key.
      const char16_t key = text[at + 1] >= u'a' && text[at + 1] <= u'z' ? text[at + 1] - u'a' + u'A' : text[at + 1];
      EXPECT_TRUE(keys.insert(key).second) << ToUtf8(text);
    }
  }
}

TEST(Texts, TheLanguageFollowsTheUserInterfaceLanguage) {
  // The low ten bits of a Windows language identifier are the primary language: 0x0804 and 0x0404
  // both give 0x04, Chinese, whatever the region. German, 0x07, has no table here and gets
  // English.
  EXPECT_EQ(&TextsForLanguage(0x0804), &ChineseTexts);  // zh-CN
  EXPECT_EQ(&TextsForLanguage(0x0404), &ChineseTexts);  // zh-TW
  EXPECT_EQ(&TextsForLanguage(0x0409), &EnglishTexts);  // en-US
  EXPECT_EQ(&TextsForLanguage(0x0407), &EnglishTexts);  // de-DE
}

TEST(Texts, PatternsAreFilledInTheLanguagesOwnOrder) {
  EXPECT_EQ(Format(u"{1} at {0}. {2}", {u"22:00:00", u"Shut down", u"Soon."}), u"Shut down at 22:00:00. Soon.");
  // A placeholder with no argument for it, a letter in braces and an unclosed brace all stay in
  // the text as they are.
  EXPECT_EQ(Format(u"{0} {9} {x} {", {u"a"}), u"a {9} {x} {");
  // A single "&" goes, while a doubled one stands for the character itself and leaves one behind.
  EXPECT_EQ(WithoutAccessKey(u"Start &task && go"), u"Start task & go");

  // The choice of table is shared by the functions called after it, so it has to come before them.
  // The test ends on Chinese, which other tests expect without choosing it.
  UseTexts(EnglishTexts);
  // Days are bits counted from Monday: 0x15 is 10101 in binary, bits 0, 2 and 4, so Monday,
  // Wednesday and Friday.
  EXPECT_EQ(CountdownHint(actShutdown, u"0:29:59", DaysText(0x15)), u"Shut down in 0:29:59 (Mon, Wed, Fri)");
  EXPECT_EQ(WarningNotice(actReboot, u"10:05:00 PM").title, u"Sundrevel: Restart soon");
  // The first 23 characters are exactly the opening sentence, full stop included; the rest of the
  // notice is left open.
  EXPECT_EQ(WarningNotice(actReboot, u"10:05:00 PM").text.substr(0, 23), u"Restart at 10:05:00 PM.");
  EXPECT_EQ(TaskStatusText(actSleep, u"", IdleText(20), u"0:20:00", false),
            u"Sleep, Today, nobody for 20 minutes; 0:20:00 left.");
  UseTexts(ChineseTexts);
  EXPECT_EQ(CountdownHint(actShutdown, u"0:29:59", DaysText(0x15)), u"离【关机】还剩：0:29:59（每周一、三、五）");
}

}  // namespace
