/*
 * Routes a window's task, clock and power messages to the board, which must outlive these
 * handlers.
 */
#include "TaskMessages.h"

void HandleTaskMessages(TWinControl& window, TaskBoard& board) {
  window.OnMessage(WM_TASKSTART, [&board](TMessage&) { board.WMTaskStart(); });
  window.OnMessage(WM_TASKSTOP, [&board](TMessage&) { board.WMTaskStop(); });
  window.OnMessage(WM_TIMECHANGE, [&board](TMessage&) { board.TimeChanged(); });
  window.OnMessage(WM_POWERBROADCAST, [&board](TMessage& message) {
    // One wake can send both messages, so PowerResumed may run twice.
    if (message.WParam == PBT_APMRESUMEAUTOMATIC || message.WParam == PBT_APMRESUMESUSPEND) {
      board.PowerResumed();
    }
    message.Result = TRUE;
  });
}
