"""The main window, the tray icon and a task falling due."""

import datetime
import re
import time

from session import config, local_now, wait_for, windows_path
from screen import (IDLE_LABELS, MAIN_POINTS, MAIN_SIZE, SCREEN, clock_text, countdown_hint, dialog, hints,
                    main_window, pixel, read_label, screenshot, taskbar_button_shown, tray_window, windows)
from hands import (FIRST_STEP, answer_dialog, choose_from_tray_menu, click, close_tray_menu, drag, main_point,
                   tray_icon_centre, window_point, xdotool)
from record import RUN_KEY, TASK_KEY, date_time_of, reg_add, reg_values, store_task, task_values
from program import MONITOR_OFF_CALL, Program, fresh_start, store_every_day_task


def test_first_start_shows_the_idle_window_centred_and_registers_at_logon():
    fresh_start()
    with Program() as program:
        main = wait_for(main_window, 'the main window')
        left = (SCREEN[0] - MAIN_SIZE[0]) // 2
        top = (SCREEN[1] - MAIN_SIZE[1]) // 2
        assert main['rect'] == (left, top, left + MAIN_SIZE[0], top + MAIN_SIZE[1]), main['rect']
        assert main['region'].startswith('complex'), f'rounded corners: {main["region"]}'
        assert main['owner'] == 'SundrevelUtility', 'owned by the application window'
        assert not taskbar_button_shown(), 'no taskbar button after the first showing'
        kind, data = wait_for(lambda: reg_values(RUN_KEY).get('SundrevelCN'), 'the Run value')
        assert (kind, data) == ('REG_SZ', f'"{windows_path(config.exe)}"'), (kind, data)
        assert countdown_hint() is None and 'Sundrevel' in hints(), hints()
        screenshot('main-window-idle')
        assert (shown := [read_label(name, idle) for name, idle in IDLE_LABELS.items()]) == list(IDLE_LABELS.values()), shown
        xdotool('mousemove', *main_point(main, 'btn_stop'))
        wait_for(lambda: '停止任务' in hints(), "the stop button's hint")
        screenshot('button-hint')

        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')
        assert not reg_values(TASK_KEY), 'no task was set: none is stored'


def test_a_stored_every_day_task_starts_in_the_tray_and_counts_down():
    fresh_start()
    due = local_now().replace(microsecond=0) + datetime.timedelta(hours=2) - datetime.timedelta(days=3)
    store_task(1, due, 3)
    with Program() as program:
        first = wait_for(countdown_hint, 'the countdown in the tray hint')
        assert re.fullmatch(r'离【关闭显示器】还剩：1:59:\d\d', first), first
        time.sleep(1.2)
        assert countdown_hint() != first, 'the hint changes every second'
        assert main_window() is None, 'no window at start'
        assert not taskbar_button_shown()

        choose_from_tray_menu('显示主窗口')
        main = wait_for(main_window, 'the main window')
        screenshot('main-window-counting-down')
        assert (shown := read_label('lb_lasttime', clock_text(due))) == clock_text(due), shown
        assert (shown := read_label('lb_action', '关闭显示器')) == '关闭显示器', shown
        xdotool('mousemove', *tray_icon_centre())
        time.sleep(1.5)
        screenshot('tray-hint')

        click(*main_point(main, 'btn_close'))
        wait_for(lambda: main_window() is None, 'the window to hide')
        before = countdown_hint()
        time.sleep(1.2)
        assert countdown_hint() != before, 'the countdown goes on while hidden'

        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')
    stored = reg_values(TASK_KEY)
    expected_due = due + datetime.timedelta(days=3)
    assert abs(date_time_of(stored['LastTime'][1]) - expected_due) < datetime.timedelta(seconds=1), stored
    assert stored['EveryDay'] == ('REG_DWORD', '0x1') and stored['Action'] == ('REG_DWORD', '0x3'), stored


def test_a_stored_value_of_the_wrong_type_is_reported_and_kept():
    fresh_start()
    reg_add(TASK_KEY, 'EveryDay', 'REG_DWORD', '1')
    reg_add(TASK_KEY, 'LastTime', 'REG_DWORD', '5')
    reg_add(TASK_KEY, 'Action', 'REG_DWORD', '2')
    with Program() as program:
        box = wait_for(dialog, 'the error report')
        assert box['title'] == 'sundrevel' and box['texts'] == ["Invalid data type for 'LastTime'."], box
        screenshot('error-report')
        answer_dialog()
        main = wait_for(main_window, 'the main window')
        assert main['region'] == 'none', 'rectangular, without its rounded region'
        assert tray_window() is None and not hints(), 'no tray icon'
        program.close()
    assert task_values() == {'EveryDay': ('REG_DWORD', '0x1'), 'LastTime': ('REG_DWORD', '0x5'),
                                    'Action': ('REG_DWORD', '0x2')}, 'nothing written over it'


def test_a_run_value_that_is_not_text_is_reported_and_left_alone():
    fresh_start()
    reg_add(RUN_KEY, 'SundrevelCN', 'REG_DWORD', '7')
    with Program():
        box = wait_for(dialog, 'the error report')
        assert box['texts'] == ["Invalid data type for 'SundrevelCN'."], box
        answer_dialog()
        assert wait_for(main_window, 'the main window')
        assert reg_values(RUN_KEY)['SundrevelCN'] == ('REG_DWORD', '0x7')


def test_the_window_is_dragged_by_its_background_with_the_left_button_alone():
    fresh_start()
    with Program():
        start = wait_for(main_window, 'the main window')
        drag(main_point(start, 'background'), window_point(start, 210, 152))
        moved = wait_for(lambda: (w := main_window()) and w['rect'] != start['rect'] and w, 'the window to move')
        expected = (start['rect'][0] + 60 - FIRST_STEP[0], start['rect'][1] + 40 - FIRST_STEP[1])
        assert moved['rect'][:2] == expected, (moved['rect'], expected)

        for what, kwargs in [('over a label', dict(start='label')),
                             ('with Shift', dict(keys=['shift'])),
                             ('with Ctrl', dict(keys=['ctrl'])),
                             ('with the right button', dict(button=3))]:
            origin = MAIN_POINTS[kwargs.pop('start', 'background')]
            drag(window_point(moved, *origin), window_point(moved, origin[0] + 60, origin[1] + 40), **kwargs)
            time.sleep(0.3)
            now = main_window()
            assert now and now['rect'] == moved['rect'], f'a drag {what} moved the window to {now}'

        click(*main_point(moved, 'btn_close'))
        wait_for(lambda: main_window() is None, 'the window to hide')
        choose_from_tray_menu('显示主窗口')
        back = wait_for(main_window, 'the window again')
        assert back['rect'] == moved['rect'], 'it comes back where it was dragged'


def test_a_task_falling_due_fires_its_action_and_goes_on_to_the_next_day():
    actions = [
        ('休眠', 2, r'Call KERNEL32\.SetSystemPowerState\((f+),(f+)\)'),
        ('关闭显示器', 3, MONITOR_OFF_CALL),
        # Hibernate, forced, wake-up timers kept.
        ('休眠到硬盘', 4, r'Call powrprof\.SetSuspendState\([0-9a-f]*1,[0-9a-f]*1,[0-9a-f]*0\)'),
        ('锁定', 6, r'Call user32\.LockWorkStation\(\)'),
    ]
    for name, action, call in actions:
        due = store_every_day_task(5, action)
        with Program(trace_power=True) as program:
            wait_for(countdown_hint, 'the countdown')
            wait_for(lambda: program.called(call), f'the call of {name}', timeout=20)
            assert 'Call USER32.ExitWindowsEx' not in program.output()
            wait_for(lambda: (h := countdown_hint()) and h.startswith(f'离【{name}】还剩：23:59') and h,
                     'the countdown to the next day')
            stored = date_time_of(reg_values(TASK_KEY)['LastTime'][1])
            assert abs(stored - (due + datetime.timedelta(days=1))) < datetime.timedelta(seconds=1), stored
            choose_from_tray_menu('显示主窗口')
            wait_for(main_window, 'the main window')
            screenshot(f'after-firing-{action}')


def test_the_tray_menu_is_framed_in_its_border_colour():
    fresh_start()
    with Program():
        wait_for(main_window, 'the main window')
        click(*tray_icon_centre(), button=3)
        menu = wait_for(lambda: next((w for w in windows() if w['kind'] == '#32768'), None), 'the tray menu')
        left, top, right, bottom = menu['rect']
        shot = screenshot('tray-menu-frame', menu['rect'])
        inside = lambda x, y: (x - left + min(left, 8), y - top + min(top, 8))  # the shot keeps 8 px around
        for x, y in [(left, top), (right - 1, bottom - 1), ((left + right) // 2, top), (left, (top + bottom) // 2)]:
            assert pixel(shot, *inside(x, y)) == '002D96', (x, y, pixel(shot, *inside(x, y)))
        assert pixel(shot, *inside(left + 1, top + 1)) != '002D96', 'one line wide'
        close_tray_menu()
