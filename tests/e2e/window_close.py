"""A task that waits for a window to close: named on the command line by
some text of its title, it comes a minute after that window has gone, while
the program that showed it goes on running."""

import subprocess
import time

from session import WINE_RUN, config, probe, session, wait_for
from screen import countdown_hint, screenshot, windows
from hands import click, xdotool
from settings import (checked_choices, click_control, open_settings, press_start_button, settings_controls,
                      settings_point, settings_window)
from record import TASK_KEY, reg_values, stored_task
from program import MONITOR_OFF_CALL, Program, command, fresh_start

# ASCII: Wine hands a command line's other characters over in the Unix
# locale, which these machines lack for Chinese.
TITLE = 'Export Progress - 42%'


class ProgressWindow:
    """The probe's window titled TITLE, as an export's progress: closed, it
    goes, and its program goes on."""

    def __enter__(self):
        self.process = subprocess.Popen([WINE_RUN, config.probe, 'titled', TITLE], env=session.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        wait_for(self.shown, 'the progress window')
        return self

    @staticmethod
    def shown():
        return any(w['title'] == TITLE for w in windows())

    def close(self):
        probe('closetitled', TITLE)

    def __exit__(self, *error):
        self.process.kill()
        self.process.wait()


def test_a_task_comes_a_minute_after_a_window_closed_while_its_program_goes_on():
    fresh_start()
    with ProgressWindow() as progress, Program(trace_power=True) as program:
        code, text = command('/displayoff', '/afterwindow', 'no such window')
        assert code == 2 and '没有标题含有“no such window”的窗口' in text, (code, text)
        assert not reg_values(TASK_KEY), 'a window that is not open is not waited for'

        # Some of its title, the letters A to Z in any case.
        code, text = command('/displayoff', '/afterwindow', 'EXPORT progress')
        assert code == 0 and '等待窗口“EXPORT progress”关闭' in text, (code, text)
        hint = wait_for(countdown_hint, 'the hint')
        assert hint.startswith('离【关闭显示器】还剩：0:01:00') and '等待窗口“EXPORT progress”关闭' in hint, hint
        task = stored_task()
        assert not task['every_day'] and task['action'] == 3, task

        # The settings window shows the task: its row checked, the text
        # awaited chosen in its list.
        settings = open_settings()
        assert '窗口关闭后：' in checked_choices(), checked_choices()
        assert settings_controls()['ComboBox#2']['text'] == 'EXPORT progress', settings_controls()['ComboBox#2']
        screenshot('window-close-armed')
        click(*settings_point(settings, 'imgbutton3'))
        wait_for(lambda: settings_window() is None, 'the settings window to close')

        time.sleep(15)
        assert not program.called(MONITOR_OFF_CALL), 'not while the window is open'
        progress.close()
        wait_for(lambda: not progress.shown(), 'the progress window to close')
        closed = time.monotonic()
        time.sleep(2)
        assert progress.process.poll() is None, 'its program goes on running'

        wait_for(lambda: program.called(MONITOR_OFF_CALL), 'the display turned off', timeout=100)
        after = time.monotonic() - closed
        assert 55 <= after <= 80, f'{after:.0f} s after the window closed'


def test_a_window_is_chosen_from_the_open_windows_titles_in_the_settings_window():
    fresh_start()
    with ProgressWindow(), Program():
        settings = open_settings()
        click_control('窗口关闭后：')
        # The list drops down: the open windows' titles, chosen by the
        # first letter.
        click_control('ComboBox#2')
        xdotool('key', 'e')
        wait_for(lambda: settings_controls()['ComboBox#2']['text'] == TITLE, 'the progress window chosen')
        click_control('关闭显示器')
        screenshot('window-close-chosen')
        press_start_button(settings)
        wait_for(lambda: settings_window() is None, 'the settings window to close')
        hint = wait_for(countdown_hint, 'the hint')
        assert hint.startswith('离【关闭显示器】') and f'等待窗口“{TITLE}”关闭' in hint, hint
        code, text = command('/status')
        assert code == 0 and f'等待窗口“{TITLE}”关闭' in text, (code, text)
        assert command('/cancel')[0] == 0
