"""The evening as the user means it: the computer kept awake for the task,
the moment postponed or a day skipped from the tray, a word at logon, and
nothing lost at the edges."""

import datetime
import re
import time

from session import config, local_now, wait_for, wine
from screen import (LABEL_AREAS, balloon, clock_text, countdown_hint, dialog, hint_seconds, hints, main_window, ocr,
                    read_label, read_until, screenshot, tray_window, windows)
from hands import TRAY_MENU, choose_from_tray_menu, close_tray_menu, open_tray_menu
from settings import start_minutes_task
from record import TASK_KEY, TASK_PATH, date_time_of, near, reg_values, store_task, stored_details, task_values
from program import MONITOR_OFF_CALL, Program, command, end_session_during, fresh_start, store_every_day_task

KEEP_AWAKE = r'Call KERNEL32\.SetThreadExecutionState\(80000001\)'
LET_GO = r'Call KERNEL32\.SetThreadExecutionState\(80000000\)'
INTERNATIONAL = r'HKCU\Control Panel\International'


def count(program, pattern):
    return len(re.findall(pattern, program.output(), re.IGNORECASE))


def test_the_computer_is_kept_awake_until_the_moment():
    # Seven hours ahead: nothing is held.
    fresh_start()
    store_task(1, local_now() + datetime.timedelta(hours=7), 3)
    with Program(trace_power=True) as program:
        wait_for(countdown_hint, 'the countdown')
        time.sleep(1.5)
        assert count(program, r'Call KERNEL32\.SetThreadExecutionState') == 0, 'nothing held for a moment seven hours away'

    # Armed in the settings window, then stopped from the tray; armed again,
    # then the program ends.
    fresh_start()
    with Program(trace_power=True) as program:
        start_minutes_task(45)
        wait_for(lambda: program.called(KEEP_AWAKE), 'the computer kept awake')
        choose_from_tray_menu('停止任务')
        wait_for(lambda: program.called(LET_GO), 'let go when the task is stopped')
        start_minutes_task(45)
        wait_for(lambda: count(program, KEEP_AWAKE) == 2, 'kept awake again')
        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')
        assert count(program, LET_GO) == 2, 'let go when the program ends'

    # A task falling due: let go before the action, and not held for the
    # next day's.
    store_every_day_task(6, 2)
    with Program(trace_power=True) as program:
        wait_for(lambda: program.called(KEEP_AWAKE), 'kept awake')
        sleep_call = r'Call KERNEL32\.SetSystemPowerState'
        wait_for(lambda: program.called(sleep_call), 'the sleep', timeout=20)
        assert re.search(LET_GO + '.*' + sleep_call, program.output(), re.IGNORECASE | re.DOTALL)
        wait_for(lambda: (h := countdown_hint()) and h.startswith('离【休眠】还剩：23:59'), 'the next day')
        time.sleep(1.2)
        assert count(program, KEEP_AWAKE) == 1

    # Turning the display off needs no computer kept awake.
    store_every_day_task(6, 3)
    with Program(trace_power=True) as program:
        wait_for(lambda: program.called(MONITOR_OFF_CALL), 'the display turned off', timeout=20)
        assert count(program, r'Call KERNEL32\.SetThreadExecutionState') == 0, 'nothing held for the display'


def stored_values():
    values, details = reg_values(TASK_KEY), stored_details()
    return dict(every_day=values['EveryDay'][1], due=date_time_of(values['LastTime'][1]),
                usual=details and details['usual'])


def test_the_moment_is_postponed_or_a_day_skipped_from_the_tray():
    fresh_start()
    with Program():
        wait_for(main_window, 'the main window')
        menu, items = open_tray_menu()
        close_tray_menu()
        assert items == TRAY_MENU, 'nothing to put off while no task is armed'

    # An every-day sleep 40 seconds ahead: the warning comes at once, and
    # the tray menu puts it off.
    due = store_every_day_task(40, 2)
    with Program() as program:
        wait_for(lambda: balloon('计算机将于'), 'the warning')
        choose_from_tray_menu('推迟 10 分钟', shot='tray-menu-postpone')
        for item, minutes in [(None, 10), ('推迟 30 分钟', 40), ('推迟 1 小时', 100)]:
            if item:
                choose_from_tray_menu(item)
            moved = due + datetime.timedelta(minutes=minutes)
            stored = wait_for(lambda: (s := stored_values()) and near(s['due'], moved, 1) and s, f'{moved} stored')
            # An older copy of the program finds no every-day task to repeat
            # at the later time; this one keeps the usual time beside it.
            assert stored['every_day'] == '0x0' and near(stored['usual'], due, 1), stored
            left = hint_seconds(wait_for(countdown_hint, 'the countdown'))
            assert abs(left - (moved - local_now()).total_seconds()) <= 2, (item, left)
        choose_from_tray_menu('显示主窗口')
        assert (shown := read_label('lb_lasttime', clock_text(moved))) == clock_text(moved), (shown, clock_text(moved))
        screenshot('main-window-postponed', wait_for(main_window, 'the window')['rect'])

        # Skipped, this day is left out for good: stored as a postponement
        # is, so that neither this copy's next start nor an older copy's
        # brings it back.
        choose_from_tray_menu('跳过本次')
        tomorrow = due + datetime.timedelta(days=1)
        stored = wait_for(lambda: (s := stored_values()) and near(s['due'], tomorrow, 1) and s, 'the next day stored')
        assert stored['every_day'] == '0x0' and near(stored['usual'], due, 1), stored
        assert hint_seconds(countdown_hint()) > 23 * 3600
        assert (shown := read_label('lb_lasttime', clock_text(due))) == clock_text(due), 'the usual time again'
        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')

    with Program():
        hint = wait_for(countdown_hint, 'the countdown after a new start')
        assert hint_seconds(hint) > 23 * 3600, ('still to tomorrow', hint)
        assert wait_for(lambda: balloon('跳过的那一次仍然跳过'), 'the balloon that says so')


def test_a_weekly_task_skipped_days_ahead_stays_skipped_after_a_restart():
    """A task of one day a week, skipped two days before its moment: the
    next start counts down to the week after, not to the day skipped."""
    fresh_start()
    day = local_now().date() + datetime.timedelta(days=2)
    due = datetime.datetime.combine(day, datetime.time(21, 30))
    week_later = due + datetime.timedelta(days=7)
    with Program('/tray') as program:
        wait_for(tray_window, 'the tray')
        code, text = command('/displayoff', '/at', '21:30', '/days', due.strftime('%a').lower())
        assert code == 0, (code, text)
        assert wait_for(lambda: (s := stored_values()) and near(s['due'], due, 1), 'the task stored')
        choose_from_tray_menu('跳过本次')
        stored = wait_for(lambda: (s := stored_values()) and near(s['due'], week_later, 1) and s, 'the skip stored')
        assert stored['every_day'] == '0x0', stored
        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')

    for start in range(2):
        with Program():
            hint = wait_for(countdown_hint, f'the countdown after start {start + 1}')
            left = hint_seconds(hint)
            assert abs(left - (week_later - local_now()).total_seconds()) <= 5, (hint, week_later)
            assert wait_for(lambda: balloon('跳过的那一次仍然跳过'), 'the balloon that says so')


def test_a_stored_every_day_task_says_so_at_logon():
    fresh_start()
    due = local_now().replace(microsecond=0) + datetime.timedelta(hours=2)
    store_task(1, due, 0)
    with Program():
        text = wait_for(lambda: balloon('已随系统启动恢复这一任务'), 'the balloon')
        assert '推迟' in text and '停止任务' in text, text
        screenshot('logon-balloon')
        time.sleep(1.5)
        assert len([hint for hint in hints() if '恢复' in hint]) == 1, 'once'


def test_a_clock_format_with_letters_reads_right_in_the_window():
    """The due time's digits are Symbol's, and the rest, such as en-US's
    "PM", comes from a font that has letters."""
    fresh_start()
    wine('reg', 'add', INTERNATIONAL, '/v', 'sTimeFormat', '/d', 'h:mm:ss tt', '/f')
    wine('reg', 'add', INTERNATIONAL, '/v', 's2359', '/d', 'PM', '/f')
    try:
        due = datetime.datetime.combine(local_now().date(), datetime.time(21, 30, 15))
        store_task(1, due if due > local_now() else due + datetime.timedelta(days=1), 3)
        with Program():
            wait_for(countdown_hint, 'the countdown')
            choose_from_tray_menu('显示主窗口')
            main = wait_for(main_window, 'the main window')
            x0, y0, x1, y1 = LABEL_AREAS['lb_lasttime']
            text = read_until(lambda: ocr(screenshot('due-time-pm', main['rect']), (x0 + 8, y0 + 8, x1 + 8, y1 + 8),
                                          language='eng', whitelist='0123456789:APM').replace(' ', ''), '9:30:15PM')
            assert text == '9:30:15PM', text
    finally:
        wine('reg', 'add', INTERNATIONAL, '/v', 'sTimeFormat', '/d', 'H:mm:ss', '/f')
        wine('reg', 'delete', INTERNATIONAL, '/v', 's2359', '/f')


def test_the_end_of_the_session_ends_promptly_when_the_task_cannot_be_stored():
    store_every_day_task(3600, 1)
    stored = task_values()
    with Program() as program:
        wait_for(countdown_hint, 'the countdown')
        assert wine(config.probe, 'readonly', TASK_PATH).returncode == 0
        try:
            started = time.monotonic()
            end_session_during(program, 'a task key that cannot be written')
            assert time.monotonic() - started < 8, 'no box held it up'
            assert dialog() is None
        finally:
            wine(config.probe, 'writable', TASK_PATH)
    assert task_values() == stored


def test_two_starts_at_once_leave_one_copy_with_its_window_forward():
    fresh_start()
    store_task(1, local_now() + datetime.timedelta(hours=2), 3)
    with Program(log='first') as first, Program(log='second') as second:
        wait_for(lambda: first.ended() or second.ended(), 'one of the two to end')
        assert wait_for(main_window, "the remaining copy's window, brought forward")
        assert not (first.ended() and second.ended()), 'one copy runs on'
        time.sleep(1)
        assert len([w for w in windows(visible_only=False)
                    if w['kind'] == 'SundrevelUtility' and w['title'] == 'sundrevel']) == 1
