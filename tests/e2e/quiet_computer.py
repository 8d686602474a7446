"""A task that waits for a quiet computer. It waits for minutes on end, in
a Wine session of its own that runs alone: with other sessions at work
beside it the computer is never quiet."""

import os
import subprocess
import sys
import threading
import time

from session import Skipped, wait_for
from screen import countdown_hint, hint_seconds
from record import TASK_KEY, reg_values, stored_details
from program import MONITOR_OFF_CALL, Program, command, fresh_start
from nobody_there import MINUTE, wait_until


class HostLoad:
    """The host's processors and network, read in spans of five seconds as
    the program reads them; Wine's counts are the host's."""

    def __init__(self):
        self.busy = []  # the end of each busy span, on the monotonic clock
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()

    @staticmethod
    def _totals():
        """Idle and waiting, all of the processors' time; bytes moved."""
        with open('/proc/stat') as stat:
            fields = [int(f) for f in stat.readline().split()[1:]]
        moved = 0
        with open('/proc/net/dev') as dev:
            for line in dev.readlines()[2:]:
                name, counts = line.split(':', 1)
                if name.strip() != 'lo':
                    counts = counts.split()
                    moved += int(counts[0]) + int(counts[8])
        return fields[3] + fields[4], sum(fields), moved

    def _watch(self):
        idle, total, moved = self._totals()
        while not self._stop.wait(5):
            now_idle, now_total, now_moved = self._totals()
            working = now_total - total - (now_idle - idle)
            if working >= 0.1 * (now_total - total) or now_moved - moved >= 5 * 10 * 1024:
                self.busy.append(time.monotonic())
            idle, total, moved = now_idle, now_total, now_moved

    def busy_since(self, moment):
        return any(end > moment for end in self.busy)


def test_a_quiet_computer_brings_the_action_and_a_busy_one_puts_it_off():
    fresh_start()
    with Program(trace_power=True) as program, HostLoad() as load:
        code, text = command('/displayoff', '/quiet', '5')
        assert code == 0 and text.startswith('今天 计算机空闲 5 分钟 关闭显示器，还剩 0:0'), (code, text)
        assert stored_details()['idle'] == 5, reg_values(TASK_KEY)
        assert wait_for(countdown_hint, 'the countdown').endswith('（计算机空闲 5 分钟）'), countdown_hint()

        # Processors kept busy (a render, an update) hold the spell back:
        # a quarter of them, well over the tenth that counts as work. The
        # hint is read meanwhile: from now on no process is started, which
        # would be work the program sees.
        busy = [subprocess.Popen([sys.executable, '-c', 'while True: pass'])
                for _ in range(os.cpu_count() // 4 + 1)]
        try:
            time.sleep(80)
            remaining = hint_seconds(countdown_hint())
            assert remaining >= 5 * MINUTE - 15, f'{remaining} s left: the busy spell started it again'
            time.sleep(10)
        finally:
            for process in busy:
                process.kill()
                process.wait()
        freed = time.monotonic()

        wait_until(freed + 5 * MINUTE - 20)
        assert not program.called(MONITOR_OFF_CALL), 'not before five quiet minutes'
        if load.busy_since(freed + 5):
            why = 'the host itself was at work during the five quiet minutes'
            if os.environ.get('CI') == 'true':
                raise AssertionError('could not be checked: ' + why)
            raise Skipped(why)
        wait_for(lambda: program.called(MONITOR_OFF_CALL), 'the display turned off', timeout=60)
        quiet = time.monotonic() - freed
        assert quiet <= 5 * MINUTE + 30, f'after {quiet:.0f} s of a quiet computer'
