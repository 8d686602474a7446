"""A task that waits for a program to end: chosen from the programs with
windows, it comes a minute after the last of its processes has gone."""

import subprocess
import time

from session import WINE_RUN, session, wait_for
from screen import countdown_hint, screenshot, windows
from hands import xdotool
from settings import click_control, open_settings, press_start_button, settings_controls, settings_window
from record import TASK_KEY, reg_values, stored_task
from program import MONITOR_OFF_CALL, Program, command, fresh_start


class Notepad:
    """Wine's Notepad, with its window, as the program a task waits for."""

    def __enter__(self):
        self.process = subprocess.Popen([WINE_RUN, 'notepad'], env=session.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: any('记事本' in w['title'] or 'Notepad' in w['title'] for w in windows()),
                 "Notepad's window")
        return self

    def end(self):
        self.process.kill()
        self.process.wait()

    def __exit__(self, *error):
        if self.process.poll() is None:
            self.end()


def test_a_task_waits_for_a_program_chosen_in_the_settings_window_and_comes_a_minute_after_it_ended():
    fresh_start()
    # Notepad first: the program's window then comes up over it.
    with Notepad() as notepad, Program(trace_power=True) as program:
        code, text = command('/displayoff', '/afterexit', 'notepat.exe')
        assert code == 2 and '没有正在运行的 notepat.exe' in text, (code, text)
        assert not reg_values(TASK_KEY), 'a program that is not running is not waited for'

        settings = open_settings()
        click_control('程序结束后：')
        # The list drops down: its programs with windows, Notepad among
        # them, chosen by its first letter.
        click_control('ComboBox')
        xdotool('key', 'n')
        chosen = wait_for(lambda: settings_controls()['ComboBox']['text'].startswith('notepad.exe —') and
                          settings_controls()['ComboBox']['text'], 'Notepad chosen')
        click_control('关闭显示器')
        screenshot('program-end-chosen')
        press_start_button(settings)
        wait_for(lambda: settings_window() is None, 'the settings window to close')

        hint = wait_for(countdown_hint, 'the hint')
        assert '等待 notepad.exe 结束' in hint, (hint, chosen)
        task = stored_task()
        assert not task['every_day'] and task['action'] == 3, task
        code, text = command('/status')
        assert code == 0 and '等待 notepad.exe 结束' in text, (code, text)
        time.sleep(15)
        assert not program.called(MONITOR_OFF_CALL), 'not while the program runs'
        notepad.end()
        ended = time.monotonic()

        wait_for(lambda: program.called(MONITOR_OFF_CALL), 'the display turned off', timeout=100)
        after = time.monotonic() - ended
        assert 55 <= after <= 80, f'{after:.0f} s after the program ended'
