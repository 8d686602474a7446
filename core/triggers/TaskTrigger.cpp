#include "TaskTrigger.h"

#include "TriggerKinds.h"

std::unique_ptr<TaskTrigger> TriggerOf(TriggerKind kind, const TriggerMaking& making) {
  return TriggerKindOf(kind).make(making);
}
