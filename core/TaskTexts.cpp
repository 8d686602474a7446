#include "TaskTexts.h"

#include <array>

#include "Sundrevel_data.h"

namespace {

bool IsKnownAction(std::int32_t action) {
  return action >= actShutdown && action <= actMonitorOff;
}

// How the user can answer a balloon about a task.
constexpr std::u16string_view PostponeOrStop = u"要推迟，请在托盘图标的菜单中选择“推迟 10 分钟”等；要取消，请选择“停止任务”。";
constexpr std::u16string_view StayOrStop = u"动一下鼠标或键盘即可推迟；要取消，请在托盘图标的菜单中选择“停止任务”。";

}  // namespace

std::u16string TimeText(TDateTime value, const TimeFormat& format) {
  return format.Format(TimeWithinDay(value));
}

std::u16string_view ActionLabel(std::int32_t action) {
  switch (action) {
    case actReboot: return u"重新启动";
    case actSleep: return u"自动休眠";
    case actMonitorOff: return u"关闭显示器";
    default: return u"关闭计算机";
  }
}

std::u16string_view ActionName(std::int32_t action) {
  static constexpr std::array<std::u16string_view, 4> Names{u"关机", u"重启", u"休眠", u"关闭显示器"};
  return Names[IsKnownAction(action) ? action : actShutdown];
}

std::u16string CountdownHint(std::int32_t action, std::u16string_view timeLeft, std::u16string_view repeat) {
  std::u16string hint = u"离【";
  hint += ActionName(action);
  hint += u"】还剩：";
  hint += timeLeft;
  if (!repeat.empty()) {
    hint += u"（";
    hint += repeat;
    hint += u"）";
  }
  return hint;
}

std::u16string DaysText(WeekDays days) {
  if (days == AllWeekDays) return u"每天";
  if (days == Workdays) return u"工作日";
  static constexpr char16_t Numbers[] = u"一二三四五六日";
  std::u16string text = u"每周";
  for (int day = 0; day < 7; ++day) {
    if (!(days & (1u << day))) continue;
    if (text.size() > 2) text += u"、";
    text += Numbers[day];
  }
  return text;
}

std::u16string IdleText(int minutes) {
  return u"无人操作 " + Digits(minutes, 1) + u" 分钟";
}

std::u16string RepeatText(const TShutData& task) {
  std::u16string text;
  if (task.EveryDay && task.Days != AllWeekDays) text = DaysText(task.Days);
  if (task.IdleMinutes > 0) {
    if (!text.empty()) text += u' ';
    text += IdleText(task.IdleMinutes);
  }
  return text;
}

std::u16string TimeLeftText(Milliseconds remaining) {
  const Milliseconds seconds = (remaining < 0 ? -remaining : remaining) / 1000;
  return Digits(seconds / 3600, 1) + u':' + Digits(seconds / 60 % 60, 2) + u':' + Digits(seconds % 60, 2);
}

std::u16string Digits(std::int64_t value, int width) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0 || static_cast<int>(digits.size()) < width);
  return digits;
}

Notice SkippedNotice(std::int32_t action, std::u16string_view due, SkipReason reason, std::u16string_view nextDue) {
  std::u16string text = u"【";
  text += ActionName(action);
  text += u"】原定于 ";
  text += due;
  text += reason == SkipReason::NotRunning ? u"，当时计算机处于睡眠或休眠状态（或程序未在运行）"
                                           : u"，系统时间被调到了这一时刻之后";
  text += u"，为免在意外的时刻执行，已跳过。";
  if (nextDue.empty()) {
    text += u"任务已结束。";
  } else {
    text += u"下次：";
    text += nextDue;
    text += u"。";
  }
  return {u"Sundrevel：任务已跳过", text};
}

Notice WarningNotice(std::int32_t action, std::u16string_view due, bool whenIdle) {
  std::u16string text = u"计算机将于 ";
  text += due;
  text += u" ";
  text += ActionName(action);
  text += u"。";
  text += whenIdle ? StayOrStop : PostponeOrStop;
  return {std::u16string(u"Sundrevel：即将") + std::u16string(ActionName(action)), text};
}

Notice ResumedNotice(std::int32_t action, std::u16string_view days, std::u16string_view when, bool whenIdle,
                     std::u16string_view postponedTo) {
  std::u16string title = u"Sundrevel：";
  title += days;
  title += u" ";
  title += when;
  title += u" ";
  title += ActionName(action);
  std::u16string text = u"已随系统启动恢复这一任务";
  if (!postponedTo.empty()) {
    text += u"，本次推迟到 ";
    text += postponedTo;
  }
  text += u"。";
  text += whenIdle ? StayOrStop : PostponeOrStop;
  return {title, text};
}

Notice PolicyNotice(std::int32_t action, std::u16string_view days, std::u16string_view when, bool locked) {
  std::u16string title = u"Sundrevel：";
  title += days;
  title += u" ";
  title += when;
  title += u" ";
  title += ActionName(action);
  std::u16string text = u"这一任务由管理员设置";
  text += locked ? u"，不能停止或更改。" : u"。";
  if (!locked) text += PostponeOrStop;
  return {title, text};
}

Notice PolicyRefusedNotice(std::u16string_view error) {
  std::u16string text = u"管理员设置的任务有误，没有采用：";
  text += error;
  text += u"。你自己的任务照旧。";
  return {u"Sundrevel：管理员的设置有误", text};
}

std::u16string TaskStatusText(std::int32_t action, std::u16string_view days, std::u16string_view when,
                              std::u16string_view timeLeft, bool byAdministrator) {
  std::u16string text(days.empty() ? u"今天" : days);
  text += u" ";
  text += when;
  text += u" ";
  text += ActionName(action);
  text += u"，还剩 ";
  text += timeLeft;
  text += byAdministrator ? u"（由管理员设置）。" : u"。";
  return text;
}
