#include "TaskTexts.h"

#include <array>

#include "Sundrevel_data.h"

namespace {

bool IsKnownAction(std::int32_t action) {
  return action >= actShutdown && action <= actMonitorOff;
}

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

std::u16string CountdownHint(std::int32_t action, std::u16string_view timeLeft) {
  std::u16string hint = u"离【";
  hint += ActionName(action);
  hint += u"】还剩：";
  hint += timeLeft;
  return hint;
}
