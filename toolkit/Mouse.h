#pragma once

class TControl;

// Which control the mouse is over, and which control holds the capture.
// Both are kept for the whole program, as there is one mouse.

TControl* MouseControl();
// Tells the old control CM_MOUSELEAVE and the new one CM_MOUSEENTER.
void SetMouseControl(TControl* control);

// The control that holds the mouse capture, windowed or not.
TControl* CaptureControl();
void SetCaptureControl(TControl* control);

// For a control that is going away.
void ForgetMouseControl(TControl* control);
