"""The settings window: its defaults, starting and cancelling tasks."""

import datetime
import re
import time

from session import Clock, local_now, session, wait_for, wine
from screen import (IDLE_LABELS, clock_text, countdown_hint, hints, main_window, read_label, read_until, screenshot,
                    windows)
from hands import choose_from_tray_menu, click, drag, window_point, xdotool
from settings import (SETTINGS_CAPTIONS, centre, checked_choices, checked_days, click_control, open_settings,
                      picker_value, press_start_button, read_settings_captions, read_start_button, set_picker,
                      settings_controls, settings_point, settings_window, start_minutes_task, type_minutes)
from record import (TASK_KEY, near, reg_values, seconds_until_stored, store_task, stored_details, stored_task,
                    task_values)
from program import Program, fresh_start


def test_the_settings_window_first_shows_its_defaults_centred_over_the_main_window():
    fresh_start()
    with Program():
        main = wait_for(main_window, 'the main window')
        assert not any(w['title'] == 'fm_set' for w in windows(visible_only=False)), 'made when first wanted'
        opened = local_now()
        settings = open_settings()
        # Centred over the main window: 303 x 578 over 323 x 175.
        assert settings['rect'][2:] == (settings['rect'][0] + 303, settings['rect'][1] + 578), settings['rect']
        assert settings['rect'][:2] == (main['rect'][0] + 10, main['rect'][1] - 201), settings['rect']
        assert settings['region'].startswith('complex'), settings['region']
        assert checked_choices() == sorted(['今天', '指定时间：', '关机']), checked_choices()
        assert settings_controls()['Edit']['text'] == '30'
        assert near(picker_value(), opened + datetime.timedelta(minutes=30), 5), picker_value()
        expected = {caption: caption for caption in SETTINGS_CAPTIONS}
        assert read_until(lambda: read_settings_captions(settings), expected) == expected
        screenshot('settings-window')

        click(*settings_point(settings, 'imgbutton3'))
        wait_for(lambda: settings_window() is None, 'the settings window to close')
        assert not reg_values(TASK_KEY), 'closing changes nothing'


def test_a_task_of_some_minutes_is_started_shown_and_cancelled():
    fresh_start()
    with Program():
        pressed = start_minutes_task(45, every_day=True)
        task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task to be stored')
        assert task['every_day'] and task['action'] == 0, task
        assert near(task['due'], pressed + datetime.timedelta(minutes=45)), (task, pressed)
        hint = wait_for(countdown_hint, 'the countdown')
        assert re.fullmatch(r'离【关机】还剩：0:4[45]:\d\d', hint), hint
        screenshot('main-window-armed')
        assert (shown := read_label('lb_lasttime', clock_text(task['due']))) == clock_text(task['due']), shown
        assert (shown := read_label('lb_action', '关闭计算机')) == '关闭计算机', shown
        counting = re.compile(r'0:4[45]:\d\d')
        left = read_label('lb_lefttime', counting.fullmatch)
        assert counting.fullmatch(left), left
        assert read_label('lb_lefttime', lambda shown: shown != left) != left, 'the time left counts down'

        settings = open_settings()
        assert checked_choices() == sorted(['每天', '数分钟之后：', '关机']), checked_choices()
        picker = settings_controls()['SysDateTimePick32']['value']
        assert picker == task['due'].strftime('%Y-%m-%d %H:%M:%S'), (picker, task['due'])
        screenshot('settings-window-armed')

        press_start_button(settings)  # 取消任务
        time.sleep(1)
        assert settings_window(), 'cancelling leaves the window open'
        assert checked_choices() == sorted(['每天', '数分钟之后：', '关机']), 'the choices stay'
        assert not stored_task()['every_day'], 'a cancelled every-day task does not come back'
        screenshot('cancelled')
        assert wait_for(lambda: countdown_hint() is None and 'Sundrevel' in hints(), 'the hint as before any task')
        assert read_start_button(settings, '开始任务') == '开始任务'
        click(*settings_point(settings, 'imgbutton3'))
        wait_for(lambda: settings_window() is None, 'the settings window to close')
        assert [read_label(name, idle) for name, idle in IDLE_LABELS.items()] == list(IDLE_LABELS.values()), \
            'the idle texts'


# A cancel is stored in the click itself, before anything else is shown: a
# program ended right after it (the power gone, Task Manager) must not
# bring the task back at the next start. Every other change of the task is
# stored within this too.
STORED_WITHIN = 0.3  # seconds


def test_a_cancel_in_the_settings_window_is_stored_with_the_click():
    fresh_start()
    with Program():
        start_minutes_task(45, every_day=True)
        wait_for(lambda: reg_values(TASK_KEY) and stored_task()['every_day'], 'the every-day task stored')
        settings = open_settings()
        xdotool('mousemove', *settings_point(settings, 'btn_set'))  # 取消任务
        time.sleep(0.2)
        elapsed = seconds_until_stored('EveryDay', lambda: xdotool('click', 1))
        assert elapsed is not None and elapsed < STORED_WITHIN, f'the cancel stored {elapsed} s after the click'
        assert not stored_task()['every_day'], 'stored as no task to come back'
        assert settings_window(), 'the window stays open'


def test_minutes_typed_but_not_confirmed_are_brought_into_range():
    fresh_start()
    with Program():
        for typed, minutes in [('2', 5), ('1000', 360), ('+-', 5), ('', 5)]:
            settings = open_settings()
            click_control('数分钟之后：')
            type_minutes(typed)
            pressed = local_now()
            press_start_button(settings)
            wait_for(lambda: settings_window() is None, 'the settings window to close')
            task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
            assert near(task['due'], pressed + datetime.timedelta(minutes=minutes)), (typed, task, pressed)
            choose_from_tray_menu('停止任务')
            time.sleep(0.5)
            wine('reg', 'delete', TASK_KEY, '/f')


def test_a_clock_time_already_past_today_is_due_tomorrow():
    fresh_start()
    with Program():
        settings = open_settings()
        picker = settings_controls()['SysDateTimePick32']
        click(picker['rect'][0] + 8, centre(picker['rect'])[1])  # the hour
        xdotool('key', 'Down')  # 30 minutes ahead, less an hour: half an hour ago
        shown = picker_value()
        press_start_button(settings)
        task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
        now = local_now()
        expected = datetime.datetime.combine(now.date(), shown.time())
        if expected <= now:  # not so in the day's first hour, where an hour back is late tonight
            expected += datetime.timedelta(days=1)
        assert near(task['due'], expected, 1), (task, expected)


def test_ending_the_program_while_the_settings_window_is_open():
    fresh_start()
    store_task(1, local_now().replace(microsecond=0) + datetime.timedelta(hours=1), 2)
    stored = task_values()
    with Program() as program:
        wait_for(countdown_hint, 'the task counting down')
        choose_from_tray_menu('显示主窗口')
        open_settings()
        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')
    assert task_values() == stored, 'the task is kept'


def test_the_settings_window_is_dragged_and_comes_back_there():
    fresh_start()
    with Program():
        settings = open_settings()
        drag(settings_point(settings, 'title'), window_point(settings, 110, 50))
        moved = wait_for(lambda: (w := settings_window()) and w['rect'] != settings['rect'] and w, 'a move')
        drag(settings_point(moved, 'body'), window_point(moved, 40, 320))
        moved = wait_for(lambda: (w := settings_window()) and w['rect'] != moved['rect'] and w, 'a second move')
        click(*settings_point(moved, 'imgbutton3'))
        wait_for(lambda: settings_window() is None, 'the window to close')
        again = open_settings()
        assert again['rect'] == moved['rect'], (again['rect'], moved['rect'])


def test_near_midnight_a_clock_time_means_its_next_occurrence():
    # Local time reads 23:45 when the session's zone is that far from UTC.
    utc = datetime.datetime.utcnow()
    seconds = (datetime.datetime.combine(utc.date(), datetime.time(23, 45)) - utc).total_seconds()
    offset = -int(-seconds // 60) % (24 * 60)  # whole minutes, rounded up
    hours, minutes = divmod(offset, 60)
    zone_clock = Clock(offset=datetime.timedelta(hours=hours, minutes=minutes))
    with session.zone(f'XST-{hours}:{minutes:02d}', zone_clock):
        fresh_start()
        with Program():
            now = local_now()
            assert now.hour == 23 and 45 <= now.minute < 50, now
            tomorrow = now.date() + datetime.timedelta(days=1)

            settings = open_settings()
            shown = settings_controls()['SysDateTimePick32']['value']
            assert shown.startswith(tomorrow.strftime('%Y-%m-%d 00:1')), shown  # 30 minutes ahead
            press_start_button(settings)  # the picker untouched
            task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
            assert task['due'].strftime('%Y-%m-%d %H:%M:%S') == shown, (task, shown)

            settings = open_settings()
            press_start_button(settings)  # cancel
            picker = settings_controls()['SysDateTimePick32']
            minute = int(picker['value'][14:16])
            click(picker['rect'][0] + 8, centre(picker['rect'])[1])  # the hour: 0 -> 23
            xdotool('key', 'Down')
            xdotool('key', 'Right', *['Up'] * (50 - minute))  # the minutes -> 50
            shown = settings_controls()['SysDateTimePick32']['value']
            assert shown.startswith(tomorrow.strftime('%Y-%m-%d') + ' 23:50'), shown
            screenshot('settings-window-near-midnight')
            press_start_button(settings)
            task = wait_for(lambda: (t := stored_task()) and t['due'].hour == 23 and t, 'the new task')
            assert task['due'].date() == now.date() and task['due'].strftime('%H:%M') == '23:50', \
                'due today at 23:50, though the picker was dated tomorrow'


# Each action's button in the settings window, its code and the main
# window's label for it.
ACTIONS = [('关机', 0, '关闭计算机'), ('休眠', 2, '自动休眠'), ('重启', 1, '重新启动'), ('关闭显示器', 3, '关闭显示器'),
           ('休眠到硬盘', 4, '休眠到硬盘'), ('注销', 5, '注销'), ('锁定计算机', 6, '锁定计算机')]


def test_each_action_button_arms_its_action_and_shows_again_for_a_stored_task():
    fresh_start()
    with Program():
        for button, code, label in ACTIONS:
            settings = open_settings()
            click_control(button)
            click_control('数分钟之后：')
            type_minutes('45')
            press_start_button(settings)
            wait_for(lambda: settings_window() is None, 'the settings window to close')
            task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
            # Hibernate, log off and lock are stored beside what an older copy
            # does: sleep, and the display off.
            assert task['action'] == {4: 2, 5: 3, 6: 3}.get(code, code), (button, task)
            assert code < 4 or stored_details()['action'] == code, (button, stored_details())
            assert (shown := read_label('lb_action', label)) == label, (button, shown)
            choose_from_tray_menu('停止任务')
            wine('reg', 'delete', TASK_KEY, '/f')

    for button, code, label in ACTIONS + [('关机', 7, '关闭计算机')]:
        fresh_start()
        store_task(1, local_now() + datetime.timedelta(hours=1), code)
        with Program():
            wait_for(countdown_hint, 'the stored task counting down')
            choose_from_tray_menu('显示主窗口')
            settings = open_settings()
            assert checked_choices() == sorted(['每天', '指定时间：', button]), (code, checked_choices())
            assert read_start_button(settings, '取消任务') == '取消任务', code


def test_a_restart_chosen_in_the_settings_window_restarts_the_computer():
    fresh_start()
    with Program(trace_power=True) as program:
        settings = open_settings()
        click_control('重启')
        target = local_now().replace(microsecond=0) + datetime.timedelta(seconds=20)
        assert set_picker(target).time() == target.time()
        press_start_button(settings)
        # Forced, and recorded as planned.
        wait_for(lambda: program.called(r'Call user32\.ExitWindowsEx\(00000006,80000000\)'), 'the restart',
                 timeout=45)
        wait_for(program.ended, 'the forced restart to end every program')


def test_workdays_and_days_of_ones_own_choosing_are_armed_from_the_settings_window():
    fresh_start()
    with Program():
        settings = open_settings()
        assert checked_days() == [], 'today: no day of the week'
        click_control('工作日')
        assert checked_days() == ['一', '二', '三', '四', '五']
        click_control('数分钟之后：')
        type_minutes('45')
        press_start_button(settings)
        wait_for(lambda: settings_window() is None, 'the settings window to close')
        stored = wait_for(lambda: reg_values(TASK_KEY), 'the task')
        # A copy that knows nothing of days finds no every-day task.
        assert stored_details()['days'] == 0x1f and stored['EveryDay'] == ('REG_DWORD', '0x0'), stored
        assert wait_for(countdown_hint, 'the countdown').endswith('（工作日）'), countdown_hint()
        choose_from_tray_menu('停止任务')

        # Wednesday and Sunday: from the workdays offered, four taken away
        # and Sunday added.
        settings = open_settings()
        click_control('每周：')
        for day in ['一', '二', '四', '五', '日']:
            click_control(day)
        assert checked_days() == ['三', '日']
        screenshot('settings-window-days', settings['rect'])
        press_start_button(settings)
        wait_for(lambda: settings_window() is None, 'the settings window to close')
        wait_for(lambda: (d := stored_details()) and d['days'] == 0x44, 'Wednesday and Sunday stored')
        assert wait_for(countdown_hint, 'the countdown').endswith('（每周三、日）'), countdown_hint()
        screenshot('main-window-days', wait_for(main_window, 'the main window')['rect'])

        settings = open_settings()
        assert checked_choices() == sorted(['每周：', '数分钟之后：', '关机']), checked_choices()
        assert checked_days() == ['三', '日']
        assert read_start_button(settings, '取消任务') == '取消任务'
