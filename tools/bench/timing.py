#!/usr/bin/python3
"""How close to the moment Sundrevel acts and counts, from Wine's relay
traces with timestamps.

    timing.py SUNDREVEL_EXE HELPER_EXE RUNS WORK_DIR

Each run stores an every-day display-off task due a few seconds ahead (at a
random fraction of a second), starts the program with +timestamp,+relay on
SendMessageW and Shell_NotifyIconW, and ends it once the display-off call
was made. A trace line's timestamp is Wine's tick count; the helper reads
that tick and the local time together, which maps ticks to local time.

  delay  = the display-off call's time minus the due moment
  phase  = for each tick's hint change before it, how long after the time
           left crossed a whole second it came

It runs in the Wine session of $SUNDREVEL_WINE_DIR (tools/wine-session.sh).
"""

import os
import random
import re
import statistics
import subprocess
import sys
import time

from winesession import ENV, WINE_RUN, store_every_day_task, wine

EXE, HELPER, RUNS, WORK = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
TRACE_LINE = re.compile(r'^(\d+)\.(\d{3}):\S+:Call (\w+)\.(\w+)\(([^)]*)\)', re.IGNORECASE)


def clock():
    """(tick, local ms since 1899-12-30) read together."""
    _, tick, local = wine(HELPER, 'clock').stdout.split()
    return int(tick), int(local)


def trace_calls(path):
    """(tick ms, function, arguments) of each traced call."""
    with open(path, errors='replace') as log:
        for line in log:
            match = TRACE_LINE.match(line)
            if match:
                seconds, ms, _, function, arguments = match.groups()
                yield int(seconds) * 1000 + int(ms), function, arguments.split(',')


def one_run(index):
    tick0, local0 = clock()
    due = local0 + 5000 + random.randrange(1000)
    store_every_day_task(due, WORK)
    log_path = os.path.join(WORK, f'run-{index}.log')
    env = dict(ENV, WINEDEBUG='+timestamp,+relay')
    with open(log_path, 'w') as log:
        program = subprocess.Popen([WINE_RUN, EXE], env=env, stdout=log, stderr=subprocess.STDOUT)
        fired = None
        deadline = time.monotonic() + 20
        while fired is None and time.monotonic() < deadline:
            time.sleep(0.3)
            fired = next((tick for tick, function, args in trace_calls(log_path)
                          if function == 'SendMessageW' and args[1:3] == ['00000112', '0000f170']), None)
        time.sleep(0.5)
        wine(HELPER, 'close')
        try:
            program.wait(timeout=15)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    if fired is None:
        raise SystemExit(f'run {index}: no display-off call within 20 s; see {log_path}')
    local = lambda tick: local0 + (tick - tick0)
    hints = [tick for tick, function, args in trace_calls(log_path)
             if function == 'Shell_NotifyIconW' and args[0] == '00000001' and local(tick) < due]
    # The first shows the countdown as soon as the task is armed; the ticks follow.
    return local(fired) - due, [(local(tick) - due) % 1000 for tick in hints[1:]]


def summary(name, values):
    return (f'{name:<38} min {min(values):4d}  median {statistics.median(values):6.1f}  '
            f'max {max(values):4d}  ms  (n={len(values)})')


def main():
    os.makedirs(WORK, exist_ok=True)
    wine('reg', 'add', r'HKCU\Software\Wine\Debug', '/v', 'RelayInclude', '/d',
         'user32.SendMessageW;shell32.Shell_NotifyIconW', '/f')
    delays, phases = [], []
    for index in range(RUNS):
        delay, run_phases = one_run(index)
        delays.append(delay)
        phases.extend(run_phases)
        print(f'run {index + 1:2d}: display-off call {delay:+d} ms after the due moment, '
              f'{len(run_phases)} ticks before it', flush=True)
    print()
    print(summary('delay, due moment to the power call', delays))
    print(summary('tick phase, after a whole second left', phases))


if __name__ == '__main__':
    main()
