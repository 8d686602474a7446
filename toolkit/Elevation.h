#pragma once

// Whether this process runs with an administrator's full rights, as one
// started from an elevated prompt or by an installer does. Always false on
// Windows XP, which has no elevation.
bool RunsElevated();
