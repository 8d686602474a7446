"""One copy per user, a warning before the action, a stored task that never
gets worse, a program always within reach, and the end of the session."""

import datetime
import re
import time

from session import config, local_now, wait_for, wine
from screen import balloon, countdown_hint, dialog, main_window, screenshot, tray_window
from hands import answer_dialog, choose_from_tray_menu, click, main_point, tray_icon_centre, xdotool
from settings import open_settings, start_minutes_task
from record import TASK_KEY, date_time_bytes, near, reg_add, reg_values, store_task, stored_task, task_values
from program import MONITOR_OFF_CALL, Program, end_session_during, fresh_start, store_every_day_task

SECOND = datetime.timedelta(seconds=1)


def tray_icon_count():
    """Wine's tray window grows by one icon's width for each icon."""
    left, top, right, bottom = wait_for(tray_window, 'the tray')['rect']
    return round((right - left) / (bottom - top))


def test_a_second_start_brings_the_first_copy_forward_and_ends():
    due = store_every_day_task(20, 3)
    with Program(trace_power=True) as first:
        wait_for(countdown_hint, 'the first copy counting down in the tray')
        icons = tray_icon_count()
        before = task_values()
        with Program() as second:
            wait_for(second.ended, 'the second copy to end')
            assert second.process.returncode == 0
        assert wait_for(main_window, 'the first copy\'s window, brought forward')
        assert tray_icon_count() == icons, 'one tray icon'
        assert task_values() == before, 'the second copy touched nothing'
        screenshot('second-start')
        wait_for(lambda: first.called(MONITOR_OFF_CALL), 'the first copy firing', timeout=40)
        wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关闭显示器】还剩：23:59') and h,
                 'the countdown to the next day')
        assert len(re.findall(MONITOR_OFF_CALL, first.output(), re.IGNORECASE)) == 1, 'one firing'
    stored = stored_task()
    assert stored['every_day'] and near(stored['due'], due + datetime.timedelta(days=1), 1), stored


def test_a_partial_record_stays_partial_over_two_starts():
    for what, values in [
        ('no moment', [('EveryDay', 'REG_DWORD', '1'), ('Action', 'REG_DWORD', '1')]),
        ('no action', [('EveryDay', 'REG_DWORD', '1'),
                       ('LastTime', 'REG_BINARY', date_time_bytes(local_now() + datetime.timedelta(hours=1)))]),
    ]:
        fresh_start()
        for name, kind, data in values:
            reg_add(TASK_KEY, name, kind, data)
        stored = task_values()
        for start in (1, 2):
            with Program() as program:
                wait_for(main_window, f'{what}: the window, nothing armed (start {start})')
                time.sleep(1.2)
                assert countdown_hint() is None, f'{what}: no countdown (start {start})'
                choose_from_tray_menu('退出程序')
                wait_for(program.ended, 'the program to end')
            assert task_values() == stored, (what, start, task_values())


def test_without_a_tray_icon_closing_the_window_ends_the_program():
    fresh_start()
    reg_add(TASK_KEY, 'EveryDay', 'REG_DWORD', '1')
    reg_add(TASK_KEY, 'LastTime', 'REG_SZ', 'tomorrow')
    stored = task_values()
    with Program() as program:
        answer_dialog()
        main = wait_for(main_window, 'the main window')
        assert tray_window() is None, 'no tray icon'
        click(*main_point(main, 'btn_close'))
        wait_for(program.ended, 'the program to end')
    assert task_values() == stored, 'the stored values untouched'


def test_a_warning_comes_before_a_sleep_but_not_before_the_display_goes_off():
    # Less than a minute left when it is armed: the warning comes at once.
    due = store_every_day_task(30, 2)
    with Program(trace_power=True) as program:
        text = wait_for(lambda: balloon('计算机将于'), 'the warning')
        assert text == (f'计算机将于 {due.hour}:{due:%M:%S} 休眠。'
                        '要推迟，请在托盘图标的菜单中选择“推迟 10 分钟”等；要取消，请选择“停止任务”。'), text
        screenshot('warning-balloon')
        wine(config.probe, 'balloonclick')
        wait_for(main_window, 'the main window, opened from the balloon')
        wait_for(lambda: program.called(r'Call KERNEL32\.SetSystemPowerState'), 'the sleep', timeout=40)

    due = store_every_day_task(8, 3)
    with Program(trace_power=True) as program:
        while not program.called(MONITOR_OFF_CALL):
            assert balloon('计算机将于') is None, 'no warning before the display goes off'
            assert local_now() < due + 10 * SECOND, 'the display was not turned off'
            time.sleep(0.5)


def test_the_end_of_the_session_ends_the_program_cleanly_from_anywhere():
    fresh_start()
    with Program() as program:
        start_minutes_task(45, every_day=True)
        armed = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
        open_settings()
        end_session_during(program, 'the settings window')
    assert stored_task() == armed, stored_task()

    store_task(1, local_now() + datetime.timedelta(hours=1), 1)
    stored = task_values()
    with Program() as program:
        wait_for(countdown_hint, 'the countdown')
        x, y = tray_icon_centre()
        click(x, y, button=3)
        time.sleep(0.8)
        end_session_during(program, 'the tray menu')
    xdotool('key', 'Escape')
    assert task_values() == stored

    fresh_start()
    reg_add(TASK_KEY, 'LastTime', 'REG_DWORD', '5')
    with Program() as program:
        wait_for(dialog, 'the error report')
        end_session_during(program, 'an error report')
    assert task_values() == {'LastTime': ('REG_DWORD', '0x5')}
