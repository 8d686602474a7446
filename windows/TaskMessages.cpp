#include "TaskMessages.h"

void HandleTaskMessages(TWinControl& window, TaskScheduler& scheduler) {
  window.OnMessage(WM_TASKSTART, [&scheduler](TMessage&) { scheduler.WMTaskStart(); });
  window.OnMessage(WM_TASKSTOP, [&scheduler](TMessage&) { scheduler.WMTaskStop(); });
  window.OnMessage(WM_TIMECHANGE, [&scheduler](TMessage&) { scheduler.TimeChanged(); });
  window.OnMessage(WM_POWERBROADCAST, [&scheduler](TMessage& message) {
    if (message.WParam == PBT_APMRESUMEAUTOMATIC || message.WParam == PBT_APMRESUMESUSPEND) {
      scheduler.PowerResumed();
    }
    message.Result = TRUE;
  });
}
