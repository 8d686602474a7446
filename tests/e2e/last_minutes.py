"""The last minutes before an action that warns: the warning window
by the notification area, what its buttons do, and the power call itself."""

import datetime
import re
import time

from session import local_now, session, wait_for
from screen import (SCREEN, SHOT_MARGIN, balloon, countdown_hint, foreground_title, hint_seconds, hints, ocr,
                    read_until, screenshot, warning_window)
from hands import answer_dialog, choose_from_tray_menu, click, window_point, xdotool
from record import TASK_KEY, near, reg_add, remove_policy, set_policy, stored_task
from program import Program, end_session_during, fresh_start, store_every_day_task

# Places in the warning window's client area, at 96 DPI.
WARNING_TITLE_AREA = (10, 2, 300, 30)
WARNING_TEXT_AREA = (12, 42, 240, 64)
WARNING_NOTE_AREA = (12, 66, 380, 88)
WARNING_BUTTON_BAND = (8, 100, 380, 134)
WARNING_BUTTONS = {'推迟 10 分钟': (12 + 58, 106 + 11), '推迟 1 小时': (136 + 58, 106 + 11),
                   '停止任务': (260 + 58, 106 + 11)}
WARNING_CLOSE = (356 + 10, 7 + 9)
MARGIN = 8  # from the edges of the work area: here the whole screen
MESSAGE_BEEP = r'Call user32\.MessageBeep\(00000030\)'


def warning_text(window, area, name, holding):
    """What a line of the warning window reads, once it holds the words
    expected (or the time is up)."""
    def read():
        shot = screenshot(name, window['rect'])
        left, top, right, bottom = area
        return ocr(shot, (left + SHOT_MARGIN, top + SHOT_MARGIN, right + SHOT_MARGIN, bottom + SHOT_MARGIN))
    return read_until(read, lambda text: holding in text)


def warning_shown(seconds_ahead, action, minutes=5):
    """An every-day task that many seconds ahead, its warning that many
    minutes before it; its due moment."""
    due = store_every_day_task(seconds_ahead, action)
    reg_add(TASK_KEY, 'WarnMinutes', 'REG_DWORD', str(minutes))
    return due


def test_the_warning_window_comes_at_its_minutes_without_the_focus_and_answers_as_the_tray_menu_does():
    for button, minutes in (('推迟 10 分钟', 10), ('推迟 1 小时', 60), ('停止任务', None)):
        due = warning_shown(5 * 60 + 8, 1)
        with Program(trace_power=True) as program:
            wait_for(countdown_hint, 'the countdown')
            assert warning_window() is None, 'not more than five minutes before'
            focused = foreground_title()
            window = wait_for(warning_window, 'the warning window', timeout=20)
            assert hint_seconds(countdown_hint()) <= 300, countdown_hint()
            assert window['topmost'], window
            assert window['rect'][2:] == (SCREEN[0] - MARGIN, SCREEN[1] - MARGIN), 'at the corner by the tray'
            assert foreground_title() == focused, 'what had the focus keeps it'
            assert wait_for(lambda: program.called(MESSAGE_BEEP), "the system's warning sound")
            title = warning_text(window, WARNING_TITLE_AREA, 'warning-window', '重启')
            assert title.startswith('Sundreve') and '重启' in title, title
            # Small Chinese text is read with a wrong character here and
            # there: the title, larger, says the action.
            text = warning_text(window, WARNING_TEXT_AREA, 'warning-window', '计算机')
            assert '计算机' in text, text

            click(*window_point(window, *WARNING_BUTTONS[button]))
            wait_for(lambda: warning_window() is None, f'the window to go after {button}')
            if minutes:
                moved = due + datetime.timedelta(minutes=minutes)
                wait_for(lambda: near(stored_task()['due'], moved, 2), f'{button}: the later moment stored')
                left = hint_seconds(wait_for(countdown_hint, 'the countdown'))
                assert abs(left - (moved - local_now()).total_seconds()) <= 2, (button, left)
            else:
                wait_for(lambda: countdown_hint() is None and 'Sundrevel' in hints(), 'the hint as before any task')
                assert not stored_task()['every_day'], 'stopped for good'
            assert len(re.findall(MESSAGE_BEEP, program.output(), re.IGNORECASE)) == 1, 'the sound once'


def test_closed_the_warning_window_stays_away_and_the_balloon_still_comes():
    warning_shown(64, 2, minutes=1)
    with Program():
        window = wait_for(warning_window, 'the warning window')
        click(*window_point(window, *WARNING_CLOSE))
        wait_for(lambda: warning_window() is None, 'the window to hide')
        wait_for(lambda: balloon('计算机将于'), 'the balloon a minute before', timeout=15)
        time.sleep(2)
        assert warning_window() is None, 'not back for this moment'
        choose_from_tray_menu('停止任务')


def test_alt_f4_hides_the_warning_window_for_this_moment_as_its_close_button_does():
    warning_shown(4 * 60, 1)
    with Program(trace_power=True) as program:
        window = wait_for(warning_window, 'the warning window')
        click(*window_point(window, 200, 80))  # its card: the keys go there
        xdotool('key', 'alt+F4')
        wait_for(lambda: warning_window() is None, 'Alt+F4 to hide the window')
        time.sleep(3)  # the ticks that would show it again
        assert warning_window() is None, 'not back for this moment'
        assert len(re.findall(MESSAGE_BEEP, program.output(), re.IGNORECASE)) == 1, 'the sound once'
        assert countdown_hint(), 'the task goes on'
        choose_from_tray_menu('停止任务')


def test_clicked_into_the_warning_window_answers_tab_enter_and_esc():
    due = warning_shown(4 * 60, 1)
    with Program():
        window = wait_for(warning_window, 'the warning window')
        click(*window_point(window, 200, 80))  # its card
        xdotool('key', 'Tab', 'Return')  # the first button: 推迟 10 分钟
        moved = due + datetime.timedelta(minutes=10)
        wait_for(lambda: near(stored_task()['due'], moved, 2), 'postponed from the keyboard')
        wait_for(lambda: warning_window() is None, 'the window to go')

    warning_shown(4 * 60, 1)
    with Program():
        window = wait_for(warning_window, 'the warning window')
        click(*window_point(window, 200, 80))
        xdotool('key', 'Escape')
        wait_for(lambda: warning_window() is None, 'Esc to hide the window')
        assert countdown_hint(), 'the task goes on'
        choose_from_tray_menu('停止任务')


def test_a_locked_tasks_warning_window_offers_nothing_and_says_who_set_it():
    fresh_start()
    at = local_now() + datetime.timedelta(minutes=4)
    set_policy([('Action', 'REG_DWORD', '2'), ('At', 'REG_SZ', at.strftime('%H:%M')), ('Locked', 'REG_DWORD', '1')])
    try:
        with Program() as program:
            window = wait_for(warning_window, 'the warning window')
            note = warning_text(window, WARNING_NOTE_AREA, 'warning-window-locked', '管理员')
            assert '管理员' in note, note
            band = ocr(screenshot('warning-window-locked', window['rect']),
                       tuple(v + SHOT_MARGIN for v in WARNING_BUTTON_BAND))
            assert '推迟' not in band and '停止' not in band, band
            end_session_during(program, 'a locked task')
    finally:
        remove_policy()


def test_a_warning_minutes_value_out_of_its_range_is_reported_and_the_task_goes_on():
    warning_shown(3600, 1, minutes=31)
    with Program():
        box = answer_dialog()
        assert any("Invalid value for 'WarnMinutes'" in text for text in box['texts']), box
        assert wait_for(countdown_hint, 'the task, counting down all the same')


def test_a_shutdown_turns_the_power_off_and_is_recorded_as_planned():
    store_every_day_task(6, 0)
    with Program(trace_power=True) as program:
        wait_for(lambda: program.called(r'Call user32\.ExitWindowsEx\(0000000d,80000000\)'), 'the shutdown',
                 timeout=30)
        wait_for(program.ended, 'the forced shutdown to end every program')
        # Wine turns its whole session off: a new one for what follows.
        session.restart({})


def test_a_log_off_ends_the_session_forced_and_leaves_the_computer_on():
    store_every_day_task(6, 5)
    with Program(trace_power=True) as program:
        wait_for(lambda: program.called(r'Call user32\.ExitWindowsEx\(00000004,80000000\)'), 'the log off',
                 timeout=30)
        assert not program.called(r'Call \w+\.(SetSystemPowerState|SetSuspendState)'), 'nothing else asked of Windows'
        wait_for(program.ended, 'the forced log off to end every program')
        session.restart({})
