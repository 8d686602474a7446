"""Drives the real program under Wine as a person would. The pieces, which
a scenario imports from by name:

    session.py   the Wine session, its clock, programs run in it, the probe
    screen.py    windows, hints and balloons, message boxes, screenshots, OCR
    hands.py     the mouse and keys, the tray icon's menu
    settings.py  the settings window's controls and a task chosen in it
    record.py    the registry: the task's record and details, the policy
    program.py   the program started and closed, a command run to its end

e2e.py configures and starts the session through here, and says a
scenario that raised `Skipped` skipped.
"""

from session import Skipped, configure, session  # noqa: F401 (for e2e.py)
from screen import screenshot  # noqa: F401 (for e2e.py)
