/*
 * Checks the pure text functions: action codes and remaining times turned into Chinese wording,
 * exceptions into report sentences, and strings between UTF-8 and UTF-16. The tests call the
 * functions directly and compare whole results, so a change of one character in a text shows up
 * here. No test selects a language, so the expected wording is that of the table in use when they
 * run.
 */
#include <gtest/gtest.h>

#include "Error.h"
#include "TaskTexts.h"
#include "Utf.h"
#include "fakes/FakePlatform.h"

namespace {

// Codes outside 1 to 3, here 7 and -1, must read as shutdown, the same as 0.
TEST(TaskTexts, EachActionCodeHasItsLabelAndName) {
  struct Case {
    std::int32_t action;
    std::u16string_view label, name;
  };
  const Case cases[] = {
      {0, u"关闭计算机", u"关机"},   {1, u"重新启动", u"重启"},
      {2, u"自动休眠", u"休眠"},     {3, u"关闭显示器", u"关闭显示器"},
      {7, u"关闭计算机", u"关机"},   {-1, u"关闭计算机", u"关机"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(ActionLabel(c.action), c.label);
    EXPECT_EQ(ActionName(c.action), c.name);
  }
}

TEST(TaskTexts, HintJoinsNameAndTimeLeft) {
  const FakeTimeFormat format;
  // The time is a fraction of a day: 29 * 60 + 59 is 1799 seconds, divided by the 86400 of a day.
  EXPECT_EQ(CountdownHint(actSleep, TimeText((29 * 60 + 59) / 86400.0, format)),
            u"离【休眠】还剩：0:29:59");
}

TEST(TaskTexts, TimeLeftIsWholeHoursMinutesAndSeconds) {
  struct Case {
    Milliseconds remaining;
    std::u16string_view text;
  };
  // Parts of a second are cut off, not rounded, so 999 ms still reads 0:00:00. Hours run on past
  // 24, and a negative time loses its sign: -61500 ms is 61 whole seconds, 0:01:01.
  const Case cases[] = {
      {0, u"0:00:00"},           {999, u"0:00:00"},         {59'999, u"0:00:59"},
      {3'599'000, u"0:59:59"},   {3'600'000, u"1:00:00"},   {90'000'000, u"25:00:00"},
      {-61'500, u"0:01:01"},     {3'600'000'000, u"1000:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeLeftText(c.remaining), c.text) << c.remaining;
  // The second argument is the least width: shorter numbers get leading zeros, longer ones keep
  // all their digits.
  EXPECT_EQ(Digits(7, 2), u"07");
  EXPECT_EQ(Digits(0, 1), u"0");
  EXPECT_EQ(Digits(123, 2), u"123");
}

TEST(ErrorReport, AddsAFullStopWhenMissing) {
  EXPECT_EQ(ErrorReportText(AppError(u"Invalid data type for 'LastTime'")),
            u"Invalid data type for 'LastTime'.");
  EXPECT_EQ(ErrorReportText(std::runtime_error("Could not allocate memory for image.")),
            u"Could not allocate memory for image.");
  EXPECT_EQ(ErrorReportText(std::runtime_error("任务")), u"任务.");
  EXPECT_EQ(WithFullStop(u""), u"");
}

TEST(Utf, ConvertsBothWaysAndReplacesBrokenSequences) {
  const std::u16string text = u"离【关机】 a\U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  // 0xC3 opens a two-byte sequence, but "(" cannot continue it. The lead byte alone is replaced,
  // and "(" is kept as text.
  EXPECT_EQ(FromUtf8("a\xC3(b"), u"a\uFFFD(b");
  EXPECT_EQ(FromUtf8("\xE0\x80\x80"), u"\uFFFD\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

}  // namespace
