#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "DateTime.h"
#include "Platform.h"
#include "Task.h"
#include "Texts.h"

// Every text the program shows of a task, in the language of the texts in
// use (CurrentTexts).

// What the main window's three task labels show while no task is armed.
constexpr std::u16string_view IdleDueTimeText = u"00:00:00";
std::u16string_view IdleActionText();
constexpr std::u16string_view IdleTimeLeftText = u"00:00:00";

// The tray icon's hint before any countdown.
constexpr std::u16string_view InitialHint = u"Sundrevel";

// A moment shows its clock time, a span its hours, minutes and seconds
// within one day; a negative span shows its magnitude.
std::u16string TimeText(TDateTime value, const TimeFormat& format);

// The main window's label for an action code, e.g. "关闭计算机".
std::u16string_view ActionLabel(std::int32_t action);

// The short name of an action code, e.g. "关机".
std::u16string_view ActionName(std::int32_t action);

// A time left as hours, minutes and seconds, whatever the user's clock
// format: "0:29:59", "25:00:00". Its magnitude, in whole seconds truncated.
std::u16string TimeLeftText(Milliseconds remaining);

// A number that is not negative, in at least `width` digits: (7, 2) is "07".
std::u16string Digits(std::int64_t value, int width);

// "离【关机】还剩：0:29:59", and what the task repeats on or waits for
// when that is said: "离【关机】还剩：0:29:59（工作日）".
std::u16string CountdownHint(std::int32_t action, std::u16string_view timeLeft, std::u16string_view repeat = u"");

// The days a task repeats on: "每天", "工作日", "每周一、三、五".
std::u16string DaysText(WeekDays days);

// "无人操作 30 分钟"
std::u16string IdleText(int minutes, bool quietComputer = false);
// "等待 setup.exe 结束".
std::u16string AwaitedText(const AwaitedProgram& program);
// "等待窗口“正在复制”关闭".
std::u16string AwaitedWindowText(std::u16string_view title);
// "setup.exe", or "进程 1234".
std::u16string ProgramName(const AwaitedProgram& program);

// What the main window and the hint say of a task beside its due time:
// its days unless every day, and the quiet spell it waits for; empty for a
// task of today or of every day.
std::u16string RepeatText(const Task& task);
// The parts of what the hint says beside the time left that are there, in
// order.
std::u16string HintNote(std::u16string_view first, std::u16string_view second);

// Why a due moment went by without its action.
enum class SkipReason {
  NotRunning,  // the computer slept, or the program was held up
  ClockSet,    // the wall clock was set past it
};

// A balloon at the tray icon.
struct Notice {
  std::u16string title, text;
};

// The balloon shortly before an action that warns. One that waits for a
// quiet spell is put off by anyone at the computer, or the computer's work.
Notice WarningNotice(std::int32_t action, std::u16string_view due, TriggerKind trigger = TriggerKind::ClockTime);

// The warning window's title and text, before an action that warns:
// what will happen and when, and, where it offers no buttons for it, what
// the user can do (or that the administrator set the task).
struct WarningWords {
  std::u16string title, text, note;
};
WarningWords WarningWindowWords(std::int32_t action, std::u16string_view due, TriggerKind trigger, bool locked);

// The balloon and the main window's line when Windows did not carry out
// the action; `error` is the system's message.
Notice ActionFailedNotice(std::int32_t action, std::u16string_view error);
std::u16string ActionFailedLine(std::int32_t action, std::u16string_view error);

// The balloon that tells of a skipped task. `nextDue` is the every-day
// task's next time; empty for a task that has ended.
Notice SkippedNotice(std::int32_t action, std::u16string_view due, SkipReason reason, std::u16string_view nextDue);

// Whether the moment a task counts down to is its usual one.
enum class HeldMoment { No, Postponed, Skipped };

// The balloon when the program starts with a stored repeating task:
// "Sundrevel：每天 22:00:00 关机". `when` is the usual time, or the quiet
// spell (as `trigger` says); `postponedTo` is the moment this day's was
// postponed to.
Notice ResumedNotice(std::int32_t action, std::u16string_view days, std::u16string_view when, TriggerKind trigger,
                     HeldMoment held, std::u16string_view postponedTo);

// What the user is told when a change of the task could not be stored:
// it runs, but does not come back after a restart. `error` is the store's.
std::u16string NotStoredText(std::u16string_view error);

// The balloon when an administrator's policy arms a task:
// "Sundrevel：工作日 22:30:00 关机"; whether the user may still stop it.
Notice PolicyNotice(std::int32_t action, std::u16string_view days, std::u16string_view when, bool locked);

// The balloon when a policy cannot be taken: `error` names its bad value.
Notice PolicyRefusedNotice(std::u16string_view error);

// The task, for /status and the command line's answers:
// "每天 22:00:00 关机，还剩 0:59:59。"; `days` empty for a task of today.
std::u16string TaskStatusText(std::int32_t action, std::u16string_view days, std::u16string_view when,
                              std::u16string_view timeLeft, bool byAdministrator);

// The tray menu's items for an armed task: the minutes of each postpone.
inline constexpr int PostponeMinutes[] = {10, 30, 60};
