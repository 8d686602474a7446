#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "DateTime.h"
#include "Platform.h"
#include "Registry.h"

// What a task does when it falls due. Any other stored number is kept as it
// is and treated as actShutdown wherever it is used.
enum TAction : std::int32_t {
  actShutdown = 0,
  actReboot = 1,
  actSleep = 2,
  actMonitorOff = 3,
};

// Where the task is kept, under HKEY_CURRENT_USER.
constexpr std::u16string_view TaskKeyPath = u"Software\\MORVANTEKA\\SUNDREVEL";

// The names of the stored values, in the order they are written. The first
// three are all that a copy built before the others reads; what it finds in
// them never makes it act earlier or harder than the user chose.
constexpr std::u16string_view EveryDayValue = u"EveryDay";
constexpr std::u16string_view LastTimeValue = u"LastTime";
constexpr std::u16string_view ActionValue = u"Action";
constexpr std::u16string_view UsualTimeValue = u"UsualTime";
constexpr std::u16string_view DaysValue = u"Days";
constexpr std::u16string_view IdleMinutesValue = u"IdleMinutes";

// Which of the values a store writes.
struct StoredValues {
  bool everyDay = true, lastTime = true, action = true, usualTime = true, days = true, idleMinutes = true;
};

// The minutes a task can count down, or wait with nobody at the computer.
constexpr int FewestMinutes = 5, MostMinutes = 360;

// The one power task the program can have scheduled.
class TShutData {
 public:
  bool Enabed = false;    // armed: counting down, or about to; never stored
  bool EveryDay = false;  // repeats (every day, or on its Days), or today only
  TDateTime LastTime = 0.0;  // when the action is due
  std::int32_t Action = actShutdown;
  // An every-day task whose moment was postponed: the moment it was moved
  // from, which the next day's moment follows. Stored beside the others,
  // with EveryDay written 0, so that a copy that knows nothing of
  // postponing leaves the task alone rather than repeat the later time.
  std::optional<TDateTime> UsualTime;
  // The days a repeating task comes back on. Stored beside the others when
  // it is not every day, with EveryDay 0.
  WeekDays Days = AllWeekDays;
  // Nonzero: the action comes when nobody has used the keyboard or the
  // mouse for this many minutes, instead of at a moment. Stored beside the
  // others, with EveryDay 0.
  int IdleMinutes = 0;

  // Reads the stored task; an every-day task whose moment and action are
  // both stored comes back armed. A bad value stops the load with an error
  // naming it; the fields read before it keep what was read.
  void LoadSetting(Registry& registry);
  // Writes every value, in order; UsualTime, Days and IdleMinutes are
  // removed when the task has none.
  void SaveSetting(Registry& registry, const WindowsVersion& windows) const;
  // Writes the chosen values only, in the same order.
  void SaveValues(Registry& registry, const WindowsVersion& windows, StoredValues which) const;

  // A stopped task: stored so, it does not come back at the next start.
  void Stop() {
    Enabed = false;
    EveryDay = false;
    UsualTime.reset();
    IdleMinutes = 0;
  }
};

// The program's one task record, alive as long as the main window.
extern TShutData* ShutData;
