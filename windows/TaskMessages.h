#pragma once

#include "TaskBoard.h"
#include "WinControl.h"

// The messages that reach the task through the main window: the settings
// window's WM_TASKSTART and WM_TASKSTOP, and the system's word that the
// clock was set or that the computer woke up, either of which may have gone
// past the task's moment: the task is looked at at once.
void HandleTaskMessages(TWinControl& window, TaskBoard& board);
