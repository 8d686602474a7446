/*
 * Checks the command-line parser mostly by tables: a row gives the arguments and either the
 * command they must make or the exact message that refuses them. A parse yields a command or an
 * error, and for no arguments neither. The expected messages are Chinese, so they hold only while
 * the Chinese texts are in use; the test that goes through both languages puts them back at its
 * end. The ready-made replies, the help text and the clock-time parser are checked here too.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "TaskName.h"
#include "TriggerKinds.h"
#include "Utf.h"

namespace {

// Each string becomes one argument, already split, so a name with a space in it stays whole. The
// program's own name is not among them.
std::vector<std::u16string> Args(std::initializer_list<const char*> args) {
  std::vector<std::u16string> split;
  for (const char* arg : args) split.push_back(FromUtf8(arg));
  return split;
}

// The rows mix upper and lower case, the two prefixes / and -, and the order of the options, none
// of which may change the command. They also pin down the values a command keeps for whatever its
// arguments leave out.
TEST(CommandLine, EachFormMakesItsCommand) {
  struct Case {
    std::initializer_list<const char*> args;
    CommandKind kind;
    // For commands that arm nothing this is the default, 0, which is also the code of /shutdown;
    // only the kind tells the two apart.
    std::int32_t action;
    TriggerKind trigger;
    // One bit a day, Monday lowest: "Mon,wed,SUN" is 1 + 4 + 64 = 0x45.
    WeekDays days;  // none: today only
    // Stays at 30 when the arguments give no number of minutes, as with /at, /afterexit or
    // /cancel.
    int minutes;
    const char* name = "";  // none: the task without a name
    bool all = false;
  };
  const Case cases[] = {
      {{"/shutdown", "/at", "22:30"}, CommandKind::Arm, 0, TriggerKind::ClockTime, 0, 30},
      {{"-RESTART", "/In", "45", "/everyday"}, CommandKind::Arm, 1, TriggerKind::Minutes, AllWeekDays, 45},
      {{"/workdays", "/sleep", "/idle", "360"}, CommandKind::Arm, 2, TriggerKind::NobodyThere, Workdays, 360},
      {{"/displayoff", "/at", "7:05", "/days", "Mon,wed,SUN"}, CommandKind::Arm, 3, TriggerKind::ClockTime, 0x45, 30},
      {{"/in", "5", "/shutdown"}, CommandKind::Arm, 0, TriggerKind::Minutes, 0, 5},
      {{"/Hibernate", "/at", "23:00", "/workdays"}, CommandKind::Arm, 4, TriggerKind::ClockTime, Workdays, 30},
      {{"/logoff", "/idle", "20"}, CommandKind::Arm, 5, TriggerKind::NobodyThere, 0, 20},
      {{"/LOCK", "/in", "30"}, CommandKind::Arm, 6, TriggerKind::Minutes, 0, 30},
      {{"/sleep", "/QUIET", "90", "/everyday"}, CommandKind::Arm, 2, TriggerKind::QuietComputer, AllWeekDays, 90},
      {{"/shutdown", "/afterexit", "Setup.exe"}, CommandKind::Arm, 0, TriggerKind::ProgramEnd, 0, 30},
      {{"/displayoff", "-AFTERWINDOW", "Notepad", "/everyday"}, CommandKind::Arm, 3, TriggerKind::WindowClose,
       AllWeekDays, 30},
      {{"/cancel"}, CommandKind::Cancel, 0, TriggerKind::Minutes, 0, 30},
      {{"-status"}, CommandKind::Status, 0, TriggerKind::Minutes, 0, 30},
      {{"/?"}, CommandKind::Help, 0, TriggerKind::Minutes, 0, 30},
      {{"/Tray"}, CommandKind::Tray, 0, TriggerKind::Minutes, 0, 30},
      {{"/list"}, CommandKind::List, 0, TriggerKind::Minutes, 0, 30},
      {{"/cancel", "/name", "Backup"}, CommandKind::Cancel, 0, TriggerKind::Minutes, 0, 30, "Backup"},
      {{"-Name", "夜里 备份", "/status"}, CommandKind::Status, 0, TriggerKind::Minutes, 0, 30, "夜里 备份"},
      {{"/name", "Night", "/sleep", "/in", "20", "/workdays"}, CommandKind::Arm, 2, TriggerKind::Minutes,
       Workdays, 20, "Night"},
      {{"/shutdown", "/at", "23:00", "/NAME", "/x -y"}, CommandKind::Arm, 0, TriggerKind::ClockTime, 0, 30, "/x -y"},
      {{"/cancel", "/name", "abcdefghijklmnopqrstuvwxyz012345"}, CommandKind::Cancel, 0, TriggerKind::Minutes, 0, 30,
       "abcdefghijklmnopqrstuvwxyz012345"},
      {{"/cancel", "/all"}, CommandKind::Cancel, 0, TriggerKind::Minutes, 0, 30, "", true},
      {{"-ALL", "/Cancel"}, CommandKind::Cancel, 0, TriggerKind::Minutes, 0, 30, "", true},
      // A value that looks like an option is the value.
      {{"/lock", "/afterwindow", "/name"}, CommandKind::Arm, 6, TriggerKind::WindowClose, 0, 30},
  };
  for (const auto& c : cases) {
    // Names a failing row by its first argument only, so rows that begin alike share a trace.
    SCOPED_TRACE(*c.args.begin());
    const ParsedCommand parsed = ParseCommandLine(Args(c.args));
    // Ends the test at the first row that is refused, since the command is read below; the
    // parser's message is printed with it.
    ASSERT_TRUE(parsed.command) << ToUtf8(parsed.error);
    const Command& command = *parsed.command;
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.task.action, c.action);
    EXPECT_EQ(command.task.trigger, c.trigger);
    // Only /at may set a clock time, so any other trigger must leave it empty.
    EXPECT_EQ(command.at.has_value(), c.trigger == TriggerKind::ClockTime);
    EXPECT_EQ(command.task.days, c.days);
    EXPECT_EQ(command.task.minutes, c.minutes);
    EXPECT_EQ(ToUtf8(command.name), c.name);
    EXPECT_EQ(command.all, c.all);
  }
  // The table only asks whether there is a clock time; its value is checked here, with an hour of
  // one digit.
  const auto displayOff = ParseCommandLine(Args({"/displayoff", "/at", "7:05"})).command;
  ASSERT_TRUE(displayOff);
  EXPECT_EQ(displayOff->at, (ClockTime{7, 5}));
  // Postponing has minutes of its own, apart from those of the task, and takes a name before or
  // after it. The type of the list comes from the first entry, which is why only that one spells
  // out std::pair.
  for (const auto& [args, name] : {std::pair{Args({"/postpone", "1"}), u""},
                                   {Args({"/postpone", "1", "/name", "Night"}), u"Night"},
                                   {Args({"/name", "Night", "-postpone", "1"}), u"Night"}}) {
    const auto postpone = ParseCommandLine(args).command;
    ASSERT_TRUE(postpone) << ToUtf8(name);
    EXPECT_EQ(postpone->kind, CommandKind::Postpone);
    EXPECT_EQ(postpone->postponeMinutes, 1);
    EXPECT_EQ(postpone->name, name);
  }
  const auto afterName = ParseCommandLine(Args({"/logoff", "/afterexit", "Setup.exe"})).command;
  ASSERT_TRUE(afterName);
  // A file name is kept as typed, capitals included, with a process number of 0; a number fills
  // the other half and leaves the name empty.
  EXPECT_EQ(afterName->task.program, (AwaitedProgram{u"Setup.exe", 0}));
  // The largest number that fits in 32 bits is still a process number; one more, 4294967296, is
  // refused in the table of bad forms.
  const auto afterNumber = ParseCommandLine(Args({"/logoff", "/afterexit", "4294967295"})).command;
  ASSERT_TRUE(afterNumber);
  EXPECT_EQ(afterNumber->task.program, (AwaitedProgram{u"", 4294967295u}));
  // No arguments are not a mistake: there is no command, but no message either, so a caller must
  // look at both to tell this from a refusal.
  EXPECT_FALSE(ParseCommandLine({}).command);
  EXPECT_EQ(ParseCommandLine({}).error, u"");
}

// An elevated prompt may hear the outcome of a command but not its text.
TEST(CommandLine, AnAnswerWithoutItsTextSaysTheOutcome) {
  struct Case {
    CommandOutcome outcome;
    bool failed;
    const char16_t* text;
  };
  // NoTask stands here twice because a failure takes precedence: with failed set, the text says
  // that it was not done, whatever the outcome would otherwise say.
  const Case cases[] = {
      {CommandOutcome::Done, false, u"已完成。"},
      {CommandOutcome::NoTask, false, u"没有任务。"},
      {CommandOutcome::RefusedByPolicy, false, u"这一任务由管理员设置，不能停止或更改。"},
      {CommandOutcome::NoTask, true, u"没有完成。"},
  };
  for (const auto& c : cases) {
    const CommandReply reply = ReplyWithoutText(c.outcome, c.failed);
    EXPECT_EQ(reply.outcome, c.outcome);
    EXPECT_EQ(reply.failed, c.failed);
    EXPECT_EQ(reply.text, c.text);
  }
}

// A copy that a command starts in the tray is told the command's process;
// to anyone who types it, the option is unknown, and /? does not list it.
TEST(CommandLine, TheCallerOfATrayCopyGoesWithTrayAlone) {
  const auto called = ParseCommandLine(Args({"/tray", "/caller", "4242"})).command;
  ASSERT_TRUE(called);
  EXPECT_EQ(called->caller, 4242u);
  // The order of the two options and their case do not matter, and the kind is still Tray.
  const auto calledFirst = ParseCommandLine(Args({"-CALLER", "7", "/Tray"})).command;
  ASSERT_TRUE(calledFirst);
  EXPECT_EQ(calledFirst->kind, CommandKind::Tray);
  const auto typed = ParseCommandLine(Args({"/tray"})).command;
  ASSERT_TRUE(typed);
  // 0 means that no caller was given, and "/caller 0" is accordingly refused below.
  EXPECT_EQ(typed->caller, 0u);
  // A caller without /tray, of 0 or that is not a number is answered as if the option did not
  // exist. Given twice with /tray, it gets the message that /tray stands alone.
  const std::pair<std::initializer_list<const char*>, const char*> refused[] = {
      {{"/caller", "4242"}, "未知的选项：/caller"},
      {{"/status", "/caller", "4242"}, "未知的选项：/caller"},
      {{"/shutdown", "/caller", "4242"}, "未知的选项：/caller"},
      {{"/tray", "/caller", "0"}, "未知的选项：/caller"},
      {{"/tray", "/caller", "setup.exe"}, "未知的选项：/caller"},
      {{"/tray", "/caller", "1", "/caller", "2"}, "/tray 不能与其他选项同用"},
      {{"/shutdown", "/in", "30", "/caller", "4242"}, "未知的选项：/caller"},
  };
  for (const auto& [args, error] : refused) {
    const ParsedCommand parsed = ParseCommandLine(Args(args));
    EXPECT_FALSE(parsed.command) << error;
    EXPECT_EQ(ToUtf8(parsed.error), error) << *args.begin();
  }
  // Looks for the bare word, so the help may not mention it even without its slash.
  EXPECT_EQ(std::u16string(CommandLineHelp()).find(u"caller"), std::u16string::npos);
}

// The message quotes the option or value as it was typed, so "-NAME" given second is reported as
// "-NAME", not "/name". Where two options clash, the row also fixes which of them is named.
TEST(CommandLine, ABadFormIsRefusedNamingTheOption) {
  struct Case {
    std::initializer_list<const char*> args;
    const char* error;
  };
  // Limits are tried just outside: 4 and 361 for minutes from 5 to 360, 0 for postponing, and a
  // name of 33 characters, where the table of good forms accepts 32. The bytes C2 85 are U+0085, a
  // control character beyond the ASCII ones, which a name may not hold either.
  const Case cases[] = {
      {{"/reboot", "/in", "30"}, "未知的选项：/reboot"},
      {{"/shutdown", "/in", "4"}, "/in 需要 5 到 360 的分钟数，而不是：4"},
      {{"/shutdown", "/idle", "361"}, "/idle 需要 5 到 360 的分钟数，而不是：361"},
      {{"/shutdown", "/at", "25:00"}, "/at 需要 24 小时制的时间 HH:MM，而不是：25:00"},
      {{"/shutdown", "/at", "22:3"}, "/at 需要 24 小时制的时间 HH:MM，而不是：22:3"},
      {{"/shutdown", "/at"}, "/at 后面缺少 24 小时制的时间 HH:MM"},
      {{"/shutdown", "/in", "30", "/days", ""}, "/days 需要星期几，如 mon,wed,fri，而不是："},
      {{"/shutdown", "/in", "30", "/days", "mon,,fri"}, "/days 需要星期几，如 mon,wed,fri，而不是：mon,,fri"},
      {{"/shutdown", "/in", "30", "/days", "mon,Mon"}, "/days 需要星期几，如 mon,wed,fri，而不是：mon,Mon"},
      {{"/shutdown", "/afterexit", "C:\\setup.exe"}, "/afterexit 需要程序的文件名（如 setup.exe）或进程号，而不是：C:\\setup.exe"},
      {{"/shutdown", "/afterexit", "0"}, "/afterexit 需要程序的文件名（如 setup.exe）或进程号，而不是：0"},
      {{"/shutdown", "/afterexit", "4294967296"}, "/afterexit 需要程序的文件名（如 setup.exe）或进程号，而不是：4294967296"},
      {{"/shutdown", "/sleep", "/in", "30"}, "只能有一个动作：/sleep"},
      {{"/shutdown", "/in", "30", "/at", "22:00"}, "只能有一个时间：/at"},
      {{"/shutdown", "/in", "30", "/everyday", "/workdays"}, "只能选一种重复：/workdays"},
      {{"/in", "30"}, "缺少动作：/shutdown、/restart、/sleep、/hibernate、/logoff 或 /displayoff"},
      {{"/sleep", "/everyday"}, "缺少时间：/at HH:MM、/in 分钟数、/idle 分钟数、/quiet 分钟数、/afterexit 程序或 /afterwindow 标题中的文字"},
      {{"/postpone", "0"}, "/postpone 需要 1 到 360 的分钟数，而不是：0"},
      {{"/status", "/shutdown"}, "/status 不能与其他选项同用"},
      {{"/shutdown", "/in", "30", "now"}, "不明白的参数：now"},
      {{"/cancel", "/name", ""}, "/name 需要任务的名称（1 到 32 个字符，不含控制字符），而不是："},
      {{"/cancel", "/name", "abcdefghijklmnopqrstuvwxyz0123456"},
       "/name 需要任务的名称（1 到 32 个字符，不含控制字符），而不是：abcdefghijklmnopqrstuvwxyz0123456"},
      {{"/status", "/name", "a\tb"}, "/name 需要任务的名称（1 到 32 个字符，不含控制字符），而不是：a\tb"},
      {{"/status", "/name", "a\xC2\x85"}, "/name 需要任务的名称（1 到 32 个字符，不含控制字符），而不是：a\xC2\x85"},
      {{"/cancel", "/name"}, "/name 后面缺少任务的名称（1 到 32 个字符，不含控制字符）"},
      {{"/status", "/name", "a", "/name", "b"}, "/name 只能用一次"},
      {{"/shutdown", "/in", "30", "/name", "a", "-NAME", "a"}, "-NAME 只能用一次"},
      {{"/name", "Night"}, "缺少动作：/shutdown、/restart、/sleep、/hibernate、/logoff 或 /displayoff"},
      {{"/postpone", "/name", "Night"}, "/postpone 需要 1 到 360 的分钟数，而不是：/name"},
      {{"/list", "/name", "Night"}, "/name 不能与 /list 同用"},
      {{"/tray", "/name", "Night"}, "/name 不能与 /tray 同用"},
      {{"/?", "/name", "Night"}, "/name 不能与 /? 同用"},
      {{"/cancel", "/name", "Night", "/status"}, "/cancel 不能与其他选项同用"},
      {{"/list", "/status"}, "/list 不能与其他选项同用"},
      {{"/all"}, "/all 只能与 /cancel 同用"},
      {{"/status", "/all"}, "/all 只能与 /cancel 同用"},
      {{"/list", "/all"}, "/all 只能与 /cancel 同用"},
      {{"/shutdown", "/in", "30", "-All"}, "-All 只能与 /cancel 同用"},
      {{"/cancel", "/all", "/name", "Night"}, "/name 不能与 /all 同用"},
      {{"/cancel", "/all", "/all"}, "/all 只能用一次"},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = ParseCommandLine(Args(c.args));
    EXPECT_FALSE(parsed.command) << c.error;
    // The whole message is compared, so a change to the Chinese wording has to be made here as
    // well.
    EXPECT_EQ(ToUtf8(parsed.error), c.error);
  }
}

// A named task too many ends as a bad command line does.
TEST(CommandLine, ANamedTaskBeyondTheMostIsRefused) {
  const CommandReply reply = TooManyTasks();
  // Compared as a number, so reordering the outcomes would fail here even if the name stayed the
  // same.
  EXPECT_EQ(static_cast<int>(reply.outcome), 2);
  EXPECT_TRUE(reply.failed);
  EXPECT_EQ(reply.text, u"最多只能有 16 个有名称的任务。");
  // The message above has the number 16 written in it; this fails if the limit is changed alone.
  EXPECT_EQ(MostTasks, 16u);
}

// Whether the text has "/option" with no more letters after it.
bool Tells(std::u16string_view text, std::u16string_view option) {
  const std::u16string written = u"/" + std::u16string(option);
  // A match that runs on into more letters does not end the search: "/in" is passed over in
  // "/inside" but found in a later "/in 30".
  for (std::size_t at = text.find(written); at != std::u16string_view::npos; at = text.find(written, at + 1)) {
    const std::size_t after = at + written.size();
    // The end of the text is tested first, as text[after] would lie beyond it. Only small letters
    // continue an option; a space, digit or bracket ends it.
    if (after == text.size() || text[after] < u'a' || text[after] > u'z') return true;
  }
  return false;
}

// /? in each language tells every option there is.
TEST(CommandLine, TheHelpTellsEveryOption) {
  // These options are in neither table and must be added by hand. The one for the caller is left
  // out, since another test requires the help not to mention it.
  std::vector<std::u16string_view> options{u"everyday", u"workdays", u"days", u"name", u"cancel", u"all",
                                           u"postpone", u"status", u"list", u"tray", u"?"};
  // Actions and triggers come from the program's own tables, so a new row there must appear in the
  // help of both languages.
  for (const TaskAction& action : TaskActions) options.push_back(action.option);
  for (const TriggerKindRow& kind : TriggerKinds) options.push_back(kind.option);
  for (const Texts* texts : {&ChineseTexts, &EnglishTexts}) {
    UseTexts(*texts);
    const std::u16string help(CommandLineHelp());
    for (const std::u16string_view option : options) {
      EXPECT_TRUE(Tells(help, option)) << ToUtf8(option);
    }
  }
  // The choice of texts outlasts this test, and the others compare Chinese messages. The checks
  // above do not leave the test when they fail, so this line is still reached.
  UseTexts(ChineseTexts);
}

// The hour may have one digit or two and runs from 0 to 23; the minutes need exactly two digits,
// up to 59.
TEST(ClockTimes, AreTwentyFourHourHoursAndTwoDigitMinutes) {
  EXPECT_EQ(ParseClockTime(u"0:00"), (ClockTime{0, 0}));
  EXPECT_EQ(ParseClockTime(u"23:59"), (ClockTime{23, 59}));
  EXPECT_EQ(ParseClockTime(u"07:30"), (ClockTime{7, 30}));
  // The bad forms cover an hour and a minute one too high, a missing colon, a missing hour, too
  // many or too few digits, a letter, and the empty text.
  for (const std::u16string_view bad : {u"24:00", u"12:60", u"1230", u":30", u"123:00", u"12:3", u"12:300", u"a2:30", u""}) {
    EXPECT_FALSE(ParseClockTime(bad)) << ToUtf8(bad);
  }
}

}  // namespace
