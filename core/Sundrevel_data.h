#pragma once

#include <cstdint>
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

// The names of the three stored values, in the order they are written.
constexpr std::u16string_view EveryDayValue = u"EveryDay";
constexpr std::u16string_view LastTimeValue = u"LastTime";
constexpr std::u16string_view ActionValue = u"Action";

// Which of the three values a store writes.
struct StoredValues {
  bool everyDay = true, lastTime = true, action = true;
};

// The one power task the program can have scheduled.
class TShutData {
 public:
  bool Enabed = false;    // armed: counting down, or about to; never stored
  bool EveryDay = false;  // every day, or today only
  TDateTime LastTime = 0.0;  // when the action is due
  std::int32_t Action = actShutdown;

  // Reads the stored task; an every-day task whose moment and action are
  // both stored comes back armed. A bad value stops the load with an error
  // naming it; the fields read before it keep what was read.
  void LoadSetting(Registry& registry);
  // Writes EveryDay, LastTime and Action, in that order.
  void SaveSetting(Registry& registry, const WindowsVersion& windows) const;
  // Writes the chosen values only, in the same order.
  void SaveValues(Registry& registry, const WindowsVersion& windows, StoredValues which) const;
};

// The program's one task record, alive as long as the main window.
extern TShutData* ShutData;
