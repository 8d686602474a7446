/*
 * Keeps the date in value_ and lets the system control supply the time once its window exists;
 * until then value_ alone answers.
 */
#include "DateTimePicker.h"

#include <commctrl.h>

#include <cmath>

#include "SystemServices.h"

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 186, 21);
  SetOwnMouseHandling(false);
}

TDateTime TDateTimePicker::Value() const {
  if (!HandleAllocated()) return value_;
  SYSTEMTIME shown{};
  if (SendMessageW(const_cast<TDateTimePicker*>(this)->Handle(), DTM_GETSYSTEMTIME, 0,
                   reinterpret_cast<LPARAM>(&shown)) != GDT_VALID) {
    return value_;
  }
  // Only the time comes from the control: with value_ at 45000.25 and 18:00 showing, the result is
  // 45000.75.
  return std::floor(value_) + TimeOfDay(DateTimeOf(shown));
}

void TDateTimePicker::SetValue(TDateTime value) {
  value_ = value;
  if (!HandleAllocated()) return;
  SYSTEMTIME shown = SystemTimeOf(value);
  SendMessageW(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
}

void TDateTimePicker::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.className = DATETIMEPICK_CLASSW;
  params.style = WS_CHILD | WS_TABSTOP | DTS_TIMEFORMAT | (Visible() ? WS_VISIBLE : 0);
}

void TDateTimePicker::HandleCreated() {
  // Passes on a value that was set before the window existed.
  SetValue(value_);
}
