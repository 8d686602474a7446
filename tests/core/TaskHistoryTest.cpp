// The history kept in the registry, and told by /history and at the next
// start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"
#include "HistoryTexts.h"
#include "StoredRecord.h"
#include "TaskHistory.h"
#include "Utf.h"
#include "fakes/MemoryRegistry.h"

namespace {

TDateTime At(int day, int hour, int minute) {
  return EncodeDateTime(2026, 12, day, hour, minute, 0, 0);
}

// Makes entries that differ by number and stay within what the decoder accepts: actions 0 to 6,
// outcomes 0 to 8, origins 0 to 5. A TDateTime counts days, so number / 1440.0 puts entry n at n
// minutes past midnight. Odd numbers carry a task name and multiples of three a reason, so empty
// and filled texts both occur.
HistoryEntry Entry(int number) {
  return {.at = At(1, 0, 0) + number / 1440.0,
          .task = number % 2 ? u"备份" : u"",
          .action = number % 7,
          .moment = At(1, 0, 0) + number / 1440.0,
          .outcome = static_cast<Outcome>(number % 9),
          .origin = static_cast<Origin>(number % 6),
          .minutes = number % 361,
          .reason = number % 3 ? u"" : u"原因 " + FromUtf8(std::to_string(number))};
}

// Counts the times the registry was opened for writing; openings just to read are left out.
int Writes(const MemoryRegistry& registry) {
  return static_cast<int>(std::count_if(registry.openings.begin(), registry.openings.end(),
                                        [](const auto& opening) { return opening.forWriting; }));
}

TEST(TaskHistory, EntriesComeBackAfterARestartInOrderOneWriteEach) {
  MemoryRegistry registry;
  HistoryLog log(registry);
  EXPECT_EQ(log.Load(), std::nullopt) << "no history yet is no error";
  log.MarkStart(At(1, 0, 0));
  EXPECT_EQ(Writes(registry), 0) << "a start alone writes nothing";
  // Five entries make five writes, so nothing is held back that a sudden end could lose. The start
  // at 8:00 adds the sixth; the one at 9:00 finds no entry since then and adds none.
  for (int i = 0; i < 5; ++i) log.Record(Entry(i));
  log.MarkStart(At(2, 8, 0));
  EXPECT_EQ(Writes(registry), 6) << "one write an entry, and one for the start that told them";
  log.MarkStart(At(2, 9, 0));
  EXPECT_EQ(Writes(registry), 6) << "nothing new to tell";

  // A second log on the same registry stands for the next run of the program: it can know only
  // what was written.
  HistoryLog next(registry);
  EXPECT_EQ(next.Load(), std::nullopt);
  EXPECT_EQ(next.Entries(), log.Entries());
  EXPECT_EQ(next.LastStart(), At(2, 8, 0)) << "the start that told the entries";
  EXPECT_EQ(registry.keys[std::u16string(TaskKeyPath)][u"History"].type, RegistryType::Binary);
}

TEST(TaskHistory, TheFormIsLittleEndianWithLengthPrefixedUtf16) {
  const KeptHistory kept{0.5, {{.at = 1.0, .task = u"ab", .action = 2, .moment = 2.0, .outcome = Outcome::Postponed,
                                .origin = Origin::Command, .minutes = 10, .reason = u"z"}}};
  // The header takes 16 bytes, so in the first entry the action begins at byte 32, the outcome is
  // byte 36 and the origin byte 37; the test of damaged histories relies on these places. A text's
  // length is two bytes and counts UTF-16 units, not bytes: `ab` has length 2 and takes four
  // bytes. Changing the layout would make histories already kept unreadable.
  const std::vector<std::uint8_t> bytes = EncodeHistory(kept);
  const std::vector<std::uint8_t> expected{
      1,    0, 0, 0,                          // version
      0,    0, 0, 0, 0, 0, 0xE0, 0x3F,        // last start 0.5
      1,    0, 0, 0,                          // one entry
      0,    0, 0, 0, 0, 0, 0xF0, 0x3F,        // at 1.0
      0,    0, 0, 0, 0, 0, 0,    0x40,        // moment 2.0
      2,    0, 0, 0,                          // action
      7,    3,                                // postponed, by a command
      10,   0, 0, 0,                          // minutes
      2,    0, 'a', 0, 'b', 0,                // the task
      1,    0, 'z', 0};                       // the reason
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(DecodeHistory(bytes), kept);
}

TEST(TaskHistory, NeverMoreThanTwoHundredTheNextDropsTheOldest) {
  MemoryRegistry registry;
  HistoryLog log(registry);
  for (int i = 0; i < 200; ++i) log.Record(Entry(i));
  EXPECT_EQ(log.Entries().size(), 200u);
  EXPECT_EQ(log.Entries().front(), Entry(0));
  // The entry over the limit pushes out Entry(0), so Entry(1) becomes the oldest. The reload below
  // shows that what is kept in the registry is cut in the same way.
  log.Record(Entry(200));
  ASSERT_EQ(log.Entries().size(), 200u);
  EXPECT_EQ(log.Entries().front(), Entry(1));
  EXPECT_EQ(log.Entries().back(), Entry(200));
  HistoryLog next(registry);
  EXPECT_EQ(next.Load(), std::nullopt);
  EXPECT_EQ(next.Entries(), log.Entries());
}

TEST(TaskHistory, ADamagedHistoryIsSaidAndStartedAfreshLeavingTheTasksAlone) {
  const std::vector<std::uint8_t> good = EncodeHistory({1.0, {Entry(4), Entry(5)}});
  // Works on a copy, so one case's damage does not carry over into the next.
  const auto changed = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  struct Case {
    const char* what;
    RegistryValue value;
  };
  const Case cases[] = {
      {"another version", {RegistryType::Binary, changed(0, 2)}},
      {"cut short", {RegistryType::Binary, std::vector<std::uint8_t>(good.begin(), good.end() - 1)}},
      {"a byte too many", {RegistryType::Binary, [&] { auto b = good; b.push_back(0); return b; }()}},
      {"more entries than said", {RegistryType::Binary, changed(12, 3)}},
      {"over two hundred", {RegistryType::Binary, EncodeHistory({}) = [] {
         auto b = EncodeHistory({});
         // Byte 12 is the lowest byte of the entry count, so the count reads 201, one over the
         // limit. The assignment around this lambda yields its right side, and these are the bytes
         // the case holds.
         b[12] = 201;
         return b;
       }()}},
      {"an unknown action", {RegistryType::Binary, changed(32, 7)}},
      {"an unknown outcome", {RegistryType::Binary, changed(36, 9)}},
      {"an unknown origin", {RegistryType::Binary, changed(37, 6)}},
      {"not binary", {RegistryType::Dword, {1, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistry registry;
    // A reference into the registry's own map, so the values set below are what the log will read.
    auto& values = registry.keys[std::u16string(TaskKeyPath)];
    values[u"History"] = c.value;
    // A value of the tasks under the same key. It must come through both the failed load and the
    // new history unchanged.
    values[u"Time"] = {RegistryType::Binary, {1, 2, 3, 4, 5, 6, 7, 8}};
    // A copy, unlike `values`, so it still holds the state from before the load when the two are
    // compared.
    const auto tasks = values;
    HistoryLog log(registry);
    EXPECT_EQ(log.Load(), u"Invalid value for 'History'");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(registry.keys[std::u16string(TaskKeyPath)], tasks) << "nothing written on reading";
    // The first entry after a failed load replaces the damaged value with a history holding that
    // entry alone, which the next run reads without an error.
    log.Record(Entry(1));
    HistoryLog next(registry);
    EXPECT_EQ(next.Load(), std::nullopt) << "started afresh";
    EXPECT_EQ(next.Entries(), std::vector<HistoryEntry>{Entry(1)});
    EXPECT_EQ(registry.keys[std::u16string(TaskKeyPath)][u"Time"], tasks.at(u"Time"));
  }
  EXPECT_TRUE(DecodeHistory(good).has_value()) << "the cases above are damaged by their change alone";
}

TEST(TaskHistory, HistoryTellsEachEntryOnALineOldestFirst) {
  const std::vector<HistoryEntry> entries{
      {.at = At(17, 21, 5), .action = 0, .moment = At(17, 23, 30), .outcome = Outcome::Armed, .origin = Origin::Command},
      {.at = At(17, 23, 30), .action = 0, .moment = At(17, 23, 30), .outcome = Outcome::CarriedOut},
      {.at = At(18, 7, 2), .task = u"Nap", .action = 2, .moment = At(17, 23, 0), .outcome = Outcome::Missed,
       .reason = u"计算机在睡眠中"},
      {.at = At(18, 9, 0), .task = u"Nap", .action = 2, .moment = At(18, 23, 0), .outcome = Outcome::Postponed,
       .origin = Origin::Tray, .minutes = 30},
      {.at = At(18, 9, 1), .action = 5, .moment = At(18, 9, 1), .outcome = Outcome::Refused, .reason = u"拒绝访问。"},
      {.at = At(18, 9, 2), .action = 6, .moment = At(18, 9, 2), .outcome = Outcome::Stopped,
       .origin = Origin::SettingsWindow},
  };
  const CommandReply reply = CarryOut(*ParseCommandLine({u"/history"}).command, *static_cast<TaskBoard*>(nullptr),
                                      *static_cast<const Clock*>(nullptr), entries);
  EXPECT_EQ(reply.outcome, CommandOutcome::Done);
  // A missed task's line begins with the moment it was due, 23:00 on the 17th, not with the 07:02
  // at which it was noted. It still stands after the 23:30 line, because lines follow the order of
  // the entries and are not sorted by the time shown.
  EXPECT_EQ(reply.text,
            u"2026-12-17 21:05 （未命名） 关机 已设置：2026-12-17 23:30（命令行）\n"
            u"2026-12-17 23:30 （未命名） 关机 已执行\n"
            u"2026-12-17 23:00 Nap 休眠 错过：计算机在睡眠中\n"
            u"2026-12-18 09:00 Nap 休眠 已推迟 30 分钟（托盘）\n"
            u"2026-12-18 09:01 （未命名） 注销 未执行：拒绝访问。\n"
            u"2026-12-18 09:02 （未命名） 锁定 已停止（设置窗口）");
  EXPECT_EQ(HistoryReply({}).outcome, CommandOutcome::NoTask);
  EXPECT_EQ(HistoryReply({}).text, u"没有记录。");

  // The language is a setting shared by the whole process, so it is put back below; tests run
  // later would otherwise meet English texts. A reason is kept as text and therefore stays in the
  // language it was recorded in.
  UseTexts(EnglishTexts);
  EXPECT_EQ(HistoryLine(entries[2]), u"2026-12-17 23:00 Nap Sleep missed: 计算机在睡眠中");
  EXPECT_EQ(HistoryLine(entries[1]), u"2026-12-17 23:30 (unnamed) Shut down carried out");
  UseTexts(ChineseTexts);

  // A dash serves as well as a slash, and case does not count.
  EXPECT_EQ(ParseCommandLine({u"-HISTORY"}).command->kind, CommandKind::History);
  EXPECT_FALSE(ParseCommandLine({u"/history", u"/list"}).command) << "it stands alone";
  EXPECT_NE(CommandLineHelp().find(u"/history"), std::u16string_view::npos);
}

TEST(TaskHistory, TheNextStartTellsWhatWentUndoneSinceTheLastOne) {
  const TDateTime lastStart = At(16, 8, 0);
  const std::vector<HistoryEntry> entries{
      {.at = At(16, 7, 0), .action = 0, .moment = At(16, 7, 0), .outcome = Outcome::Refused, .reason = u"早先的"},
      {.at = At(16, 22, 0), .action = 0, .moment = At(16, 22, 0), .outcome = Outcome::CarriedOut},
      {.at = At(17, 7, 0), .action = 0, .moment = At(16, 23, 30), .outcome = Outcome::Missed,
       .reason = u"计算机在睡眠中"},
      {.at = At(17, 23, 35), .task = u"Nap", .action = 1, .moment = At(17, 23, 30),
       .outcome = Outcome::NotCarriedOut, .reason = u"Windows 接受了请求，但两分钟后仍未完成"},
      {.at = At(18, 8, 0), .action = 5, .moment = At(18, 7, 0), .outcome = Outcome::Refused, .reason = u"拒绝访问"},
  };
  // Of the five entries three are told. The first is from before the last start and the second was
  // carried out. The day is worded by its distance from now, the 18th: the 16th gets its full
  // date, the 17th is yesterday and the 18th today.
  const std::optional<Notice> notice = UntoldNotice(entries, lastStart, At(18, 8, 1));
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->title, u"Sundrevel：有任务没有执行");
  EXPECT_EQ(notice->text,
            u"2026-12-16 23:30 的关机没有执行：计算机在睡眠中。\n"
            u"昨天 23:30 的重启（Nap）没有执行：Windows 接受了请求，但两分钟后仍未完成。\n"
            u"今天 07:00 的注销没有执行：拒绝访问。");
  // The newest entry was noted at exactly 8:00 on the 18th, the same moment as this last start.
  // Equal counts as told already, so there is no notice.
  EXPECT_FALSE(UntoldNotice(entries, At(18, 8, 0), At(18, 8, 1))) << "told at the last start";
  EXPECT_FALSE(UntoldNotice(std::vector<HistoryEntry>(entries.begin() + 1, entries.begin() + 2), 0.0, At(18, 8, 1)))
      << "carried out: nothing to tell";

  UseTexts(EnglishTexts);
  // The same missed task seen from the 17th: its moment on the 16th is now yesterday, where the
  // notice above gave the full date.
  EXPECT_EQ(UntoldNotice(std::vector<HistoryEntry>{entries[2]}, lastStart, At(17, 9, 0))->text,
            u"The Shut down due yesterday at 23:30 was not carried out: 计算机在睡眠中.");
  UseTexts(ChineseTexts);
}

}  // namespace
