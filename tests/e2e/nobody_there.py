"""A task that waits for nobody at the computer. It waits for minutes on
end, so it has a Wine session of its own, where nothing else moves the
mouse."""

import datetime
import time

from session import wait_for
from screen import countdown_hint, hint_seconds, tray_window
from hands import xdotool
from settings import click_control, open_settings, press_start_button, settings_window, type_minutes
from record import TASK_KEY, reg_values, stored_details
from program import MONITOR_OFF_CALL, Program, fresh_start

MINUTE = 60


def wait_until(moment):
    time.sleep(max(0.0, moment - time.monotonic()))


def test_the_action_comes_after_five_minutes_with_nobody_at_the_computer():
    fresh_start()
    with Program(trace_power=True) as program:
        settings = open_settings()
        click_control('关闭显示器')
        click_control('无人操作：')
        type_minutes('5', field='Edit#2')
        press_start_button(settings)  # someone is at the computer now
        armed = time.monotonic()
        wait_for(lambda: settings_window() is None, 'the settings window to close')
        assert stored_details()['idle'] == 5, reg_values(TASK_KEY)
        assert countdown_hint().endswith('（无人操作 5 分钟）'), countdown_hint()
        xdotool('mousemove', 900, 700)  # off every window: no input

        # Three minutes on, someone moves the mouse over a window.
        wait_until(armed + 3 * MINUTE)
        left, top, right, bottom = tray_window()['rect']
        xdotool('mousemove', (left + right) // 2, (top + bottom) // 2, 'sleep', 0.3, 'mousemove', 900, 700)
        moved = time.monotonic()
        wait_until(moved + MINUTE)
        remaining = hint_seconds(countdown_hint())
        assert 235 <= remaining <= 242, f'{remaining} s of the quiet spell since the mouse moved'

        wait_until(armed + 5 * MINUTE + 10)
        assert not program.called(MONITOR_OFF_CALL), 'the mouse moved: not at five minutes'
        wait_for(lambda: program.called(MONITOR_OFF_CALL), 'the display turned off', timeout=4 * MINUTE)
        quiet = time.monotonic() - moved
        assert 5 * MINUTE - 5 <= quiet <= 5 * MINUTE + 10, f'after {quiet:.0f} s of nobody at the computer'

