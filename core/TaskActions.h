#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PowerActions.h"

// What a task does when it falls due. Any other stored number is kept as it
// is and treated as actShutdown wherever it is used.
enum TAction : std::int32_t {
  actShutdown = 0,
  actReboot = 1,
  actSleep = 2,
  actMonitorOff = 3,
  actHibernate = 4,
  actLogOff = 5,
  actLock = 6,
};

// One row for each action, by its code; the texts' tables of names follow
// the same order.
struct TaskAction {
  TAction code;
  std::u16string_view option;  // on the command line, after / or -
  // The Action stored for it, which copies built before it read: itself, or
  // a milder action they know.
  TAction olderCopiesRead;
  bool warns;       // the warning window and the balloon come before it
  bool keepsAwake;  // the computer may not sleep by itself before it
  PowerOutcome (PowerActions::*carryOut)();
  // Where its choice stands in the settings window, in reading order, two
  // to a row.
  int place;
  // How hard it is to undo, from 1 up: of tasks due close together, the
  // hardest is carried out (see CloseTogether.h).
  int hardness;
};

inline constexpr TaskAction TaskActions[] = {
    {actShutdown, u"shutdown", actShutdown, true, true, &PowerActions::PowerShutdown, 0, 6},
    {actReboot, u"restart", actReboot, true, true, &PowerActions::PowerReboot, 2, 6},
    {actSleep, u"sleep", actSleep, true, true, &PowerActions::PowerSleep, 1, 3},
    // Nothing is lost when the display goes off, and a sleeping computer's
    // display is off already.
    {actMonitorOff, u"displayoff", actMonitorOff, false, false, &PowerActions::PowerMonitorOff, 3, 1},
    // Sleep keeps the session as hibernation does; turning the display off
    // ends no program.
    {actHibernate, u"hibernate", actSleep, true, true, &PowerActions::PowerHibernate, 4, 4},
    {actLogOff, u"logoff", actMonitorOff, true, true, &PowerActions::PowerLogOff, 5, 5},
    // The session stays as it is, as it does with the display off.
    {actLock, u"lock", actMonitorOff, false, false, &PowerActions::PowerLock, 6, 2},
};
constexpr std::size_t ActionCount = std::size(TaskActions);

constexpr bool EveryActionHasItsHardness() {
  for (const TaskAction& action : TaskActions) {
    if (action.hardness < 1) return false;
  }
  return true;
}
static_assert(EveryActionHasItsHardness());

// The row of a stored code; an unknown code shuts down.
constexpr const TaskAction& ActionOf(std::int32_t code) {
  return code >= 0 && static_cast<std::size_t>(code) < ActionCount ? TaskActions[code] : TaskActions[0];
}

// What a copy built before the newer actions reads for `code`: an unknown
// code stays as it is, as every copy treats it alike.
constexpr std::int32_t ActionForOlderCopies(std::int32_t code) {
  return code >= 0 && static_cast<std::size_t>(code) < ActionCount ? TaskActions[code].olderCopiesRead : code;
}
