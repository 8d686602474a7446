#pragma once

// Loads the common controls (comctl32) and registers their window classes,
// once. The program starts without them, which spares it their memory; the
// first control or tooltip of theirs brings them in.
void LoadCommonControls();
