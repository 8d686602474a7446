"""Moments that pass while the program cannot act, and a clock that jumps."""

import datetime
import os
import signal
import time

from session import Clock, local_now, session, wait_for
from screen import balloon, countdown_hint, hint_seconds, screenshot
from hands import choose_from_tray_menu
from settings import start_minutes_task
from record import TASK_KEY, near, reg_values, store_task, stored_task
from program import MONITOR_OFF_CALL, Program, fresh_start, store_every_day_task

SECOND = datetime.timedelta(seconds=1)


def stopped_for(program, seconds):
    """The program's process held, as a computer that sleeps holds it."""
    os.kill(program.process.pid, signal.SIGSTOP)
    try:
        time.sleep(seconds)
    finally:
        os.kill(program.process.pid, signal.SIGCONT)


def test_a_moment_missed_while_the_program_was_stopped_is_skipped():
    due = store_every_day_task(10, 3)
    with Program(trace_power=True) as program:
        wait_for(countdown_hint, 'the countdown')
        stopped_for(program, (due - local_now()).total_seconds() + 125)  # over two minutes past it
        text = wait_for(lambda: balloon('已跳过'), 'the balloon that tells of it')
        assert text.startswith('【关闭显示器】原定于 ') and '睡眠' in text and '下次：' in text, text
        screenshot('skipped-balloon')
        wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关闭显示器】还剩：23:5') and h,
                 'the countdown to the next day')
        assert not program.called(MONITOR_OFF_CALL), 'the display was not turned off late'
    stored = stored_task()
    assert stored['every_day'] and near(stored['due'], due + datetime.timedelta(days=1), 1), stored


def summer_time_zone(jump):
    """TZ for a zone two hours ahead of UTC whose clocks go forward an hour
    at `jump` (local standard time, a whole minute), back six months on."""
    week = min((jump.day - 1) // 7 + 1, 5)  # 5: the last such weekday, which it is then
    weekday = (jump.weekday() + 1) % 7      # from Sunday
    back = (jump.month + 5) % 12 + 1
    return f'XST-2XDT,M{jump.month}.{week}.{weekday}/{jump:%H:%M},M{back}.1.0'


def test_across_a_summer_time_jump_the_time_left_stays_real():
    standard, summer = datetime.timedelta(hours=2), datetime.timedelta(hours=3)
    jump_utc = (datetime.datetime.utcnow() + 105 * SECOND).replace(second=0, microsecond=0)
    clock = Clock(offset=standard, jump_at=jump_utc, offset_after=summer)
    with session.zone(summer_time_zone(jump_utc + standard), clock):
        assert jump_utc - datetime.datetime.utcnow() > 30 * SECOND, 'the session took too long to start'
        fresh_start()
        # Minutes armed before the jump are real minutes: the clock will show
        # an hour more when they are over.
        with Program() as program:
            pressed = start_minutes_task(5)
            task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
            assert near(task['due'], pressed + datetime.timedelta(minutes=65)), (task, pressed)
            hint = wait_for(countdown_hint, 'the countdown')
            assert 290 <= hint_seconds(hint) <= 300, hint
            choose_from_tray_menu('退出程序')
            wait_for(program.ended, 'the program to end')

        # A clock time just after the jump: the countdown shows the real time
        # left, not an hour more, and the action comes when the clock shows it.
        due = jump_utc + summer + 20 * SECOND
        fires_at = jump_utc + 20 * SECOND
        store_task(1, due, 3)
        with Program(trace_power=True) as program:
            hint = wait_for(countdown_hint, 'the countdown')
            real_left = (fires_at - datetime.datetime.utcnow()).total_seconds()
            assert abs(hint_seconds(hint) - real_left) <= 3, (hint, real_left)
            time.sleep(max(0.0, (fires_at - 5 * SECOND - datetime.datetime.utcnow()).total_seconds()))
            assert not program.called(MONITOR_OFF_CALL), 'not before the clock shows it'
            wait_for(lambda: program.called(MONITOR_OFF_CALL), 'the display turned off', timeout=30)
            assert datetime.datetime.utcnow() - fires_at < 3 * SECOND, 'on time'
            wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关闭显示器】还剩：23:59') and h,
                     'the countdown to the next day')
            assert near(stored_task()['due'], due + datetime.timedelta(days=1), 1), stored_task()
