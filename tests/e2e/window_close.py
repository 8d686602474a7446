"""A task that waits for a window to close: named on the command line by
some text of its title, it comes a minute after that window has gone, while
the program that showed it goes on running."""

import time

from driver import *
from program_end import Notepad

FIND_TITLES = ('查找', 'Find')


def notepad_window():
    return next((w for w in windows() if w['title'].endswith(('记事本', 'Notepad'))), None)


def find_dialog():
    """Notepad's Find dialog, while it is open."""
    return next((w for w in windows() if w['title'] in FIND_TITLES), None)


def test_a_task_comes_a_minute_after_a_window_closed_while_its_program_goes_on():
    fresh_start()
    with Notepad() as notepad, Program(trace_power=True) as program:
        code, text = command('/displayoff', '/afterwindow', 'no such window')
        assert code == 2 and '没有标题含有“no such window”的窗口' in text, (code, text)
        assert not reg_values(TASK_KEY), 'a window that is not open is not waited for'

        # Notepad's Find dialog: it closes, and Notepad stays.
        click(*centre(wait_for(notepad_window, "Notepad's window")['rect']))
        xdotool('key', 'ctrl+f')
        title = wait_for(find_dialog, "Notepad's Find dialog")['title']
        # Told apart without regard to the case of A to Z.
        given = title.upper()
        code, text = command('/displayoff', '/afterwindow', given)
        assert code == 0 and f'等待窗口“{given}”关闭' in text, (code, text)
        hint = wait_for(countdown_hint, 'the hint')
        assert hint.startswith('离【关闭显示器】还剩：0:01:00') and f'等待窗口“{given}”关闭' in hint, hint
        task = stored_task()
        assert not task['every_day'] and task['action'] == 3, task

        # The settings window shows the task: its row, with the text chosen.
        settings = open_settings()
        assert '窗口关闭后：' in checked_choices(), checked_choices()
        assert settings_controls()['ComboBox#2']['text'] == given, settings_controls()['ComboBox#2']
        screenshot('window-close-armed')
        click(*settings_point(settings, 'imgbutton3'))
        wait_for(lambda: settings_window() is None, 'the settings window to close')

        time.sleep(15)
        assert not program.called(MONITOR_OFF_CALL), 'not while the window is open'
        click(*centre(find_dialog()['rect']))
        xdotool('key', 'Escape')
        wait_for(lambda: find_dialog() is None, 'the Find dialog to close')
        closed = time.monotonic()
        assert notepad.process.poll() is None and notepad_window(), 'Notepad goes on running'

        wait_for(lambda: program.called(MONITOR_OFF_CALL), 'the display turned off', timeout=100)
        after = time.monotonic() - closed
        assert 55 <= after <= 80, f'{after:.0f} s after the window closed'
