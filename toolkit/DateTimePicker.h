#pragma once

#include "DateTime.h"
#include "WinControl.h"

// The system's date-time picker, showing and editing the time of day only,
// in the user's time format, with up and down arrows. Its value is a full
// date and time: editing the time keeps the date.
class TDateTimePicker : public TWinControl {
 public:
  explicit TDateTimePicker(TComponent* owner);

  TDateTime Value() const;
  void SetValue(TDateTime value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;

 private:
  TDateTime value_ = 0.0;
};
