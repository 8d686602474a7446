#pragma once

#include "Registry.h"

// The per-machine copy takes away the user's own per-user copy, which its
// install replaced (PerUserCopyToRemove): the files, the Start-menu entry,
// the user's Run value and the record; the user's task stays. The
// installers run nothing that the user's hive names, for they run as an
// administrator; this runs with the user's own rights, never elevated. A
// per-user copy that is running (its program cannot be deleted) stays, for
// the next start. Nothing is reported: the user asked for none of it.
void RemoveReplacedPerUserCopy(Registry& user, Registry& machine);
