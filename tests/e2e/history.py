"""What became of each moment: the history a user reads with /history, the
Windows event log an administrator reads, and the word at the next start
when a moment went by undone."""

import datetime
import re
import time

from session import config, local_now, wait_for, wine
from screen import balloon, countdown_hint
from program import MONITOR_OFF_CALL, Program, command, program_running, store_every_day_task
from time_jumps import stopped_for

CARRIED_OUT_EVENT = r'Call advapi32\.ReportEventW\([0-9a-f]+,0+4,0+,0+65,'  # information, 101
MISSED_EVENT = r'Call advapi32\.ReportEventW\([0-9a-f]+,0+2,0+,0+66,'  # a warning, 102


def history_lines():
    code, text = command('/history')
    assert code == 0, (code, text)
    return text.splitlines()


def test_a_display_off_carried_out_is_in_the_history_and_the_event_log():
    due = store_every_day_task(8, 3)
    with Program(trace_power=True) as program:
        wait_for(countdown_hint, 'the countdown')
        wait_for(lambda: program.called(MONITOR_OFF_CALL), 'the display turned off', timeout=20)
        wait_for(lambda: program.called(CARRIED_OUT_EVENT), 'event 101 in the Application log')
        last = history_lines()[-1]
        stamp = due.strftime('%Y-%m-%d %H:%M')
        assert re.fullmatch(stamp + r' （未命名） 关闭显示器 已执行', last), last


def test_a_moment_missed_while_the_program_was_held_up_is_told_at_the_next_start():
    due = store_every_day_task(8, 3)
    with Program(trace_power=True) as program:
        wait_for(countdown_hint, 'the countdown')
        stopped_for(program, (due - local_now()).total_seconds() + 125)  # over two minutes past it
        wait_for(lambda: program.called(MISSED_EVENT), 'event 102 in the Application log')
        assert not program.called(MONITOR_OFF_CALL), 'the display was not turned off late'
        missed = [line for line in history_lines() if ' 错过' in line]
        assert len(missed) == 1 and '关闭显示器' in missed[0], missed
        wine(config.probe, 'close')
        wait_for(lambda: not program_running(), 'the program to end')
    # Started again, it says what went undone since it last ran, once.
    with Program():
        text = wait_for(lambda: balloon('没有执行'), 'the word of the moment missed')
        assert '关闭显示器' in text and '今天' in text, text
