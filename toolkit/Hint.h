#pragma once

class TControl;

// A control's hint, shown in a tooltip below the pointer when the mouse
// rests on a control whose ShowHint is on, and hidden when it leaves.
void HintMouseEntered(TControl* control);
void HintForget(TControl* control);
