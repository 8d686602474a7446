#!/usr/bin/python3
"""Sundrevel against two floors of its kind, under Wine: a plain Win32
window with a tray icon and a one-second timer, and the same drawing one PNG
with GDI+ on each paint (tests/bench/floor.cpp).

    bench.py RUNS WORK_DIR HELPER_EXE NAME=EXE,SHIPPED_EXE ...

Each NAME is sundrevel, plain or gdiplus; EXE is the build that runs here,
SHIPPED_EXE the 32-bit build whose size counts. The programs take turns, in
a rotating order, RUNS times each; every figure is the median of the runs,
and every ratio the median of the ratios within a run. It runs in the Wine
session of $SUNDREVEL_WINE_DIR (tools/wine-session.sh).
"""

import contextlib
import os
import re
import statistics
import subprocess
import sys
import time

from winesession import (ENV, RUN_KEY, TASK_KEY, WINE_RUN, restart_session, store_every_day_task, store_named_tasks,
                         wine)

# What the shipped programs may weigh, in KiB.
EXE_BUDGET, COMPANION_BUDGET = 640, 64
END_PAINT = re.compile(r'^\s*(\d+)\.(\d{3}):\S+:Call user32\.EndPaint\((\w+),')
SETTLE = 3.0      # seconds after a start before measuring
SHOWN_SETTLE = 2.0
WINDOW = 6.0      # seconds of each CPU window
REPAINTS = 100
HELPER = WORK = None  # set by main


def xdotool(*args):
    return subprocess.run(['xdotool', *map(str, args)], env=ENV, capture_output=True, text=True, timeout=30)


def wine_tick_now():
    """Wine's GetTickCount runs on CLOCK_MONOTONIC_RAW, in milliseconds."""
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000


class Program:
    def __init__(self, name, exe, shipped):
        self.name, self.exe, self.shipped = name, exe, shipped
        self.title = 'fm_main' if name == 'sundrevel' else 'bench_floor'

    def prepare(self, in_tray, first=False):
        """Sundrevel starts in the tray with an every-day task stored, shown
        without one, and as on its very first start also without its Run
        value (which it then writes); a floor is told on its command line."""
        if self.name != 'sundrevel':
            return ['/tray'] if in_tray else []
        if in_tray:
            _, _, local = wine(HELPER, 'clock').stdout.split()
            store_every_day_task(int(local) + 12 * 3600 * 1000, WORK)
        else:
            wine('reg', 'delete', TASK_KEY, '/f')
        if first:
            wine('reg', 'delete', RUN_KEY, '/v', 'SundrevelCN', '/f')
        return []

    def start(self, args, log_path, trace=False):
        env = dict(ENV, WINEDEBUG='+timestamp,+relay' if trace else '-all')
        log = open(log_path, 'w')
        started = wine_tick_now()
        process = subprocess.Popen([WINE_RUN, self.exe, *args], env=env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        return process, started

    def kill(self, process):
        process.kill()
        process.wait()

    def close(self, process):
        wine(HELPER, 'close', self.title)
        try:
            process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def first_paint(log_path):
    """The tick at which every window that painted had painted once."""
    first = {}
    with open(log_path, errors='replace') as log:
        for line in log:
            match = END_PAINT.match(line)
            if match:
                seconds, ms, window = match.groups()
                first.setdefault(window, int(seconds) * 1000 + int(ms))
    return max(first.values()) if first else None


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise SystemExit(f'timed out waiting for {what}')
        time.sleep(0.05)


def cpu_and_switches(pid):
    """CPU nanoseconds and context switches of all the process's threads."""
    cpu = switches = 0
    task_dir = f'/proc/{pid}/task'
    for task in os.listdir(task_dir):
        try:
            with open(f'{task_dir}/{task}/schedstat') as stat:
                cpu += int(stat.read().split()[0])
            with open(f'{task_dir}/{task}/status') as status:
                for line in status:
                    if line.startswith(('voluntary_ctxt_switches:', 'nonvoluntary_ctxt_switches:')):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that just ended
    return cpu, switches


def rates(pid, seconds):
    """CPU milliseconds and context switches per second over `seconds`."""
    cpu0, switches0 = cpu_and_switches(pid)
    t0 = time.monotonic()
    time.sleep(seconds)
    cpu1, switches1 = cpu_and_switches(pid)
    elapsed = time.monotonic() - t0
    return (cpu1 - cpu0) / 1e6 / elapsed, (switches1 - switches0) / elapsed


def private_mb(pid):
    """Written pages of the process's own (heap, stacks, data) and swap:
    what Windows counts as private bytes. Clean pages of mapped files, such
    as a font that no other process happens to map, are left out."""
    total = 0
    with open(f'/proc/{pid}/smaps_rollup') as rollup:
        for line in rollup:
            if line.startswith(('Private_Dirty:', 'Swap:')):
                total += int(line.split()[1])
    return total / 1024


def visible(title):
    return xdotool('search', '--onlyvisible', '--name', f'^{title}$').stdout.strip() != ''


def show_from_tray(title):
    """A double click on the first tray icon, as a person would; again if a
    busy machine let it pass as two clicks."""
    tray = xdotool('search', '--onlyvisible', '--name', 'Wine System Tray').stdout.split()
    geometry = xdotool('getwindowgeometry', '--shell', tray[0]).stdout
    values = dict(line.split('=') for line in geometry.split())
    x, y = int(values['X']) + 12, int(values['Y']) + int(values['HEIGHT']) - 13
    for _ in range(3):
        xdotool('mousemove', x, y, 'click', '--repeat', 2, '--delay', 80, 1, 'mousemove', 900, 700)
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            if visible(title):
                return
            time.sleep(0.1)
    raise SystemExit(f'{title} was not shown from the tray')


def forced_repaint(title):
    """The median milliseconds of the helper's forced full repaints."""
    return float(wine(HELPER, 'repaint', title, str(REPAINTS)).stdout.split()[1])


def start_run(program, index, kind='start', first=False, kill=False, repaint=False):
    """Milliseconds from starting the loader to the end of the first paint;
    as on the very first start, and killed rather than closed afterwards, if
    asked; with `repaint`, also the forced full repaint of the window shown
    at start, in the traced process."""
    args = program.prepare(in_tray=False, first=first)
    log_path = os.path.join(WORK, f'{kind}-{program.name}-{index}.log')
    process, started = program.start(args, log_path, trace=True)
    figures = {}
    try:
        wait_until(lambda: first_paint(log_path) is not None, 20, f'the first paint of {program.name}')
        time.sleep(0.7)  # the other windows' first paints
        figures[kind] = first_paint(log_path) - started
        if repaint:
            time.sleep(SHOWN_SETTLE)
            figures[kind + ' repaint'] = forced_repaint(program.title)
    finally:
        if kill:
            program.kill(process)
        else:
            program.close(process)
    return figures


def shown_repaint_run(program, index, as_xp=False):
    """The forced full repaint of the window shown at start, untraced; with
    `as_xp`, Windows XP reported to the program, which then composes its
    pictures off-screen (a floor draws as ever)."""
    key = r'HKCU\Software\Wine\AppDefaults' + '\\' + os.path.basename(program.exe)
    if as_xp:
        version = 'winxp64' if ENV.get('WINEARCH') == 'win64' else 'winxp'
        wine('reg', 'add', key, '/v', 'Version', '/d', version, '/f')
    args = program.prepare(in_tray=False)
    process, _ = program.start(args, os.path.join(WORK, f'shown-{program.name}-{index}.log'))
    try:
        wait_until(lambda: visible(program.title), 20, f'{program.name} shown')
        time.sleep(SHOWN_SETTLE)
        return forced_repaint(program.title)
    finally:
        program.close(process)
        if as_xp:
            wine('reg', 'delete', key, '/f')


def steady_run(program, index):
    """Counting down in the tray, then shown: memory, CPU, switches, repaint."""
    args = program.prepare(in_tray=True)
    process, _ = program.start(args, os.path.join(WORK, f'steady-{program.name}-{index}.log'))
    figures = {}
    try:
        time.sleep(SETTLE)
        figures['cpu hidden'], figures['switches hidden'] = rates(process.pid, WINDOW)
        figures['memory hidden'] = private_mb(process.pid)
        show_from_tray(program.title)
        time.sleep(SHOWN_SETTLE)
        figures['cpu shown'], figures['switches shown'] = rates(process.pid, WINDOW)
        figures['memory shown'] = private_mb(process.pid)
        figures['repaint'] = forced_repaint(program.title)
        figures['tick paint'] = figures['cpu shown'] - figures['cpu hidden']
    finally:
        program.close(process)
    return figures


def warning_run(program, index):
    """Sundrevel alone: started in the tray with an every-day sleep four
    minutes ahead, so that the warning window comes with the first tick.
    Traced, from the start to the end of the warning window's first paint;
    untraced, the CPU per second while it counts down."""
    figures = {}
    for trace in (True, False):
        _, _, local = wine(HELPER, 'clock').stdout.split()
        store_every_day_task(int(local) + 4 * 60 * 1000, WORK, action=2)
        log_path = os.path.join(WORK, f'warning-{index}-{trace}.log')
        process, started = program.start([], log_path, trace=trace)
        try:
            wait_until(lambda: visible('fm_warn'), 20, 'the warning window')
            if trace:
                time.sleep(0.7)
                figures['warning start'] = first_paint(log_path) - started
            else:
                time.sleep(SETTLE)
                figures['cpu warning'], _ = rates(process.pid, WINDOW)
        finally:
            program.close(process)
    return figures


def waiting_run(program, index, kind, *moment):
    """Sundrevel alone, in the tray, with a display-off task handed to it
    that waits (for a quiet computer, for a program's end): CPU and switches
    while it waits."""
    wine('reg', 'delete', TASK_KEY, '/f')
    process, _ = program.start(['/tray'], os.path.join(WORK, f'{kind}-{index}.log'))
    try:
        time.sleep(SETTLE)
        answer = wine(program.exe, '/displayoff', *moment)  # to the copy in the tray, which answers
        if answer.returncode != 0:
            raise RuntimeError(f'{kind}: the task was not armed: {answer.returncode} {answer.stdout}')
        time.sleep(SETTLE)
        cpu, switches = rates(process.pid, WINDOW)
    finally:
        program.close(process)
    return {f'cpu {kind}': cpu, f'switches {kind}': switches}


def sixteen_run(program, index):
    """Sundrevel alone, in the tray, counting down sixteen named every-day
    tasks beside the unnamed one, hours ahead: CPU and switches hidden."""
    _, _, local = wine(HELPER, 'clock').stdout.split()
    store_every_day_task(int(local) + 12 * 3600 * 1000, WORK)
    store_named_tasks(16, int(local) + 6 * 3600 * 1000, WORK)
    process, _ = program.start(['/tray'], os.path.join(WORK, f'sixteen-{index}.log'))
    try:
        time.sleep(SETTLE)
        cpu, switches = rates(process.pid, WINDOW)
    finally:
        program.close(process)
        wine('reg', 'delete', TASK_KEY + '\\Tasks', '/f')
    return {'cpu sixteen': cpu, 'switches sixteen': switches}


def quiet_run(program, index):
    return waiting_run(program, index, 'quiet', '/quiet', '360')


def program_end_run(program, index):
    """Waiting for the helper's idle window, which stays up meanwhile, to end."""
    return waiting_run(program, index, 'program', '/afterexit', os.path.basename(HELPER))


ROWS = [
    # key, label, unit, format, method
    ('start', 'start to first paint', 'ms', '{:.0f}',
     'from starting the Wine loader (host CLOCK_MONOTONIC_RAW, which Wine ticks on) to the EndPaint call, '
     'traced with +timestamp,+relay on EndPaint alone, by which every window that paints had painted once; '
     'no task stored, the Run value there from earlier starts; closed (WM_CLOSE) after each'),
    ('first start', 'very first start', 'ms', '{:.0f}',
     'the same with neither a task nor the Run value, which Sundrevel then writes'),
    ('killed start', 'very first start, after one killed', 'ms', '{:.0f}',
     'the same, right after a very first start that was killed instead of closed (its icon left in the tray)'),
    ('start 144', 'start at 144 DPI', 'ms', '{:.0f}',
     'as the start above, in the session started anew with LogPixels 144, after the other runs'),
    ('memory shown', 'private memory, shown', 'MB', '{:.1f}',
     'Private_Dirty + Swap of /proc/PID/smaps_rollup (written pages of its own: heap, stacks, data), '
     f'counting down, after {WINDOW:.0f} s shown'),
    ('memory hidden', 'private memory, hidden', 'MB', '{:.1f}',
     f'the same after {WINDOW:.0f} s counting down in the tray (Sundrevel: every-day task stored)'),
    ('cpu hidden', 'CPU counting down, hidden', 'ms/s', '{:.2f}',
     f'CPU time of all threads (/proc/PID/task/*/schedstat) over {WINDOW:.0f} s in the tray'),
    ('cpu shown', 'CPU counting down, shown', 'ms/s', '{:.2f}',
     f'the same over {WINDOW:.0f} s with the window shown (a double click on the tray icon)'),
    ('switches hidden', 'context switches, hidden', '/s', '{:.1f}',
     'voluntary + involuntary switches of all threads (/proc/PID/task/*/status), over the hidden window'),
    ('switches shown', 'context switches, shown', '/s', '{:.1f}',
     'the same over the shown window'),
    ('tick paint', 'paint per one-second tick', 'ms', '{:.2f}',
     'CPU per second shown minus hidden: what the one tick a second costs on screen'),
    ('repaint', 'forced full repaint', 'ms', '{:.3f}',
     f'median of {REPAINTS} RedrawWindow(INVALIDATE|UPDATENOW|ALLCHILDREN) calls from the helper, '
     'each waiting for the paint'),
    ('repaint at start', 'forced repaint, shown at start', 'ms', '{:.3f}',
     'the same in the window shown at start (no task) instead of from the tray'),
    ('killed start repaint', 'forced repaint, at start, traced', 'ms', '{:.3f}',
     'the same in the traced process of the very first start above (relay on EndPaint)'),
    ('repaint xp', 'forced full repaint, as on XP', 'ms', '{:.3f}',
     'the same with Windows XP reported to the program (AppDefaults Version), so that Sundrevel composes '
     'its pictures off-screen as below Vista'),
    ('size', 'exe as shipped (32-bit)', 'KiB', '{:.0f}',
     'file size of the 32-bit static release build (the floors built with the same flags)'),
]


def median(values):
    return statistics.median(values)


def main():
    global HELPER, WORK
    runs, WORK, HELPER = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    programs = []
    for argument in sys.argv[4:]:
        name, exes = argument.split('=', 1)
        programs.append(Program(name, *exes.split(',')))
    os.makedirs(WORK, exist_ok=True)
    wine('reg', 'add', r'HKCU\Software\Wine\Debug', '/v', 'RelayInclude', '/d', 'user32.EndPaint', '/f')
    results = {p.name: [] for p in programs}
    with idle_window():
        for index in range(runs):
            for program in in_turn(programs, index):
                figures = start_run(program, index)
                figures.update(start_run(program, index, 'first start', first=True))
                start_run(program, index, 'killed', first=True, kill=True)
                figures.update(start_run(program, index, 'killed start', first=True, repaint=True))
                figures['repaint at start'] = shown_repaint_run(program, index)
                figures.update(steady_run(program, index))
                figures['repaint xp'] = shown_repaint_run(program, index, as_xp=True)
                figures['size'] = os.path.getsize(program.shipped) / 1024
                if program.name == 'sundrevel':
                    figures.update(warning_run(program, index))
                    figures['warning tick paint'] = figures['cpu warning'] - figures['cpu hidden']
                    figures.update(quiet_run(program, index))
                    figures.update(program_end_run(program, index))
                    figures.update(sixteen_run(program, index))
                results[program.name].append(figures)
            print_run(programs, results, index, runs, 'start', 'repaint')
    restart_session(SUNDREVEL_DPI='144')
    try:
        with idle_window():
            for index in range(runs):
                for program in in_turn(programs, index):
                    results[program.name][index].update(start_run(program, index, 'start 144'))
                print_run(programs, results, index, runs, 'start 144')
    finally:
        restart_session()
    report(programs, results, runs)


def in_turn(programs, index):
    """The programs in an order that rotates from run to run."""
    return programs[index % len(programs):] + programs[:index % len(programs)]


def print_run(programs, results, index, runs, *keys):
    print(f'run {index + 1:2d}/{runs}: ' + '  '.join(
        p.name + ' ' + ', '.join(f'{key} {results[p.name][index][key]:.2f}' for key in keys) for p in programs),
        flush=True)


@contextlib.contextmanager
def idle_window():
    """The helper's small window, so that Wine's desktop stays up between
    the programs' runs."""
    idle = subprocess.Popen([WINE_RUN, HELPER, 'idle'], env=ENV, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    xdotool('mousemove', 900, 700)
    try:
        wait_until(lambda: visible('bench_idle'), 20, 'the idle window')
        yield
    finally:
        wine(HELPER, 'close', 'bench_idle')
        idle.wait(timeout=15)


def ratio(results, name, other, key):
    """The median of the runs' ratios; none (nan) where the floor's figure was
    never above 0, as a difference of two noisy figures may not be."""
    values = [mine[key] / theirs[key] for mine, theirs in zip(results[name], results[other]) if theirs[key] > 0]
    return median(values) if values else float('nan')


def difference(results, name, other, key):
    return median([mine[key] - theirs[key] for mine, theirs in zip(results[name], results[other])])


def report(programs, results, runs):
    names = [p.name for p in programs]
    headers = {'sundrevel': 'Sundrevel', 'plain': 'plain floor', 'gdiplus': 'GDI+ floor'}
    print(f'\nMedians of {runs} runs each, interleaved; ratios are Sundrevel / floor within each run.\n')
    print(f'{"":34}' + ''.join(f'{headers[n]:>13}' for n in names) + f'{"÷ plain":>10}{"÷ GDI+":>10}')
    for key, label, unit, form, _ in ROWS:
        cells = ''.join(f'{form.format(median([f[key] for f in results[n]])):>13}' for n in names)
        ratios = ''.join(f'{ratio(results, "sundrevel", other, key):>9.2f}×' for other in ('plain', 'gdiplus'))
        print(f'{label + ", " + unit:34}{cells}{ratios}')

    memory = max(difference(results, 'sundrevel', 'gdiplus', 'memory shown'),
                 difference(results, 'sundrevel', 'gdiplus', 'memory hidden'))
    tick = median([f['tick paint'] for f in results['sundrevel']])
    shipped = programs[names.index('sundrevel')].shipped
    size = os.path.getsize(shipped) / 1024
    companion_path = os.path.join(os.path.dirname(shipped), 'sundrevel.com')
    companion = os.path.getsize(companion_path) / 1024 if os.path.exists(companion_path) else float('nan')
    def against_gdiplus(label, key, most):
        value = ratio(results, 'sundrevel', 'gdiplus', key)
        return label, value <= most, f'{value:.2f}×'

    goals = [
        against_gdiplus('start to first paint ≤ 1.2× GDI+ floor', 'start', 1.2),
        against_gdiplus('very first start ≤ 1.2× GDI+ floor', 'first start', 1.2),
        against_gdiplus('very first start after one killed, ≤ 1.2×', 'killed start', 1.2),
        against_gdiplus('start at 144 DPI ≤ 1.2× GDI+ floor', 'start 144', 1.2),
        ('private memory ≤ GDI+ floor + 1 MB', memory <= 1.0, f'{memory:+.1f} MB'),
        against_gdiplus('forced full repaint ≤ 1.0× GDI+ floor', 'repaint', 1.0),
        ('forced full repaint ≤ 2× plain floor', ratio(results, 'sundrevel', 'plain', 'repaint') <= 2.0,
         f'{ratio(results, "sundrevel", "plain", "repaint"):.2f}×'),
        against_gdiplus('forced repaint at start ≤ 1.0×', 'repaint at start', 1.0),
        against_gdiplus('forced repaint at start, traced, ≤ 1.0×', 'killed start repaint', 1.0),
        ('one-second tick paint < 0.5 ms', tick < 0.5, f'{tick:.2f} ms'),
        ('CPU counting down hidden ≤ plain floor', ratio(results, 'sundrevel', 'plain', 'cpu hidden') <= 1.0,
         f'{ratio(results, "sundrevel", "plain", "cpu hidden"):.2f}×'),
        (f'exe as shipped ≤ {EXE_BUDGET} KiB', size <= EXE_BUDGET,
         f'{size:.0f} KiB, {EXE_BUDGET - size:.0f} KiB left'),
        (f'console companion ≤ {COMPANION_BUDGET} KiB', companion <= COMPANION_BUDGET,
         f'{companion:.0f} KiB, {COMPANION_BUDGET - companion:.0f} KiB left'),
    ]
    for key, label in (('cpu quiet', 'CPU waiting for a quiet computer'),
                       ('switches quiet', 'switches waiting for a quiet computer'),
                       ('cpu program', 'CPU waiting for a program'),
                       ('switches program', 'switches waiting for a program')):
        hidden = key.split()[0] + ' hidden'
        values = [mine[key] / theirs[hidden] for mine, theirs in zip(results['sundrevel'], results['plain'])
                  if theirs[hidden] > 0]
        value = median(values) if values else float('nan')
        goals.append((f'{label} ≤ plain floor hidden', value <= 1.0, f'{value:.2f}×'))
    # As printed: equal counts of switches over windows a few microseconds
    # apart differ in the fifth decimal.
    for key, one in (('cpu sixteen', 'cpu hidden'), ('switches sixteen', 'switches hidden')):
        value = median([f[key] / f[one] for f in results['sundrevel'] if f[one] > 0] or [float('nan')])
        goals.append((f'{key.split()[0]} with 16 tasks ≤ with one, hidden', round(value, 2) <= 1.0, f'{value:.2f}×'))
    mine = results['sundrevel']
    print('\nThe warning window and the waiting triggers (Sundrevel alone), against the main window:')
    for key, label, main_key in (('warning start', 'start to its first paint, ms', 'start'),
                                 ('warning tick paint', 'paint per one-second tick, ms', 'tick paint')):
        print(f'  {label:40}{median([f[key] for f in mine]):>10.2f}   (the main window: '
              f'{median([f[main_key] for f in mine]):.2f})')

    for key, label in (('cpu quiet', 'CPU waiting for a quiet computer, ms/s'),
                       ('switches quiet', 'switches waiting for a quiet computer, /s'),
                       ('cpu program', 'CPU waiting for a program, ms/s'),
                       ('switches program', 'switches waiting for a program, /s'),
                       ('cpu sixteen', 'CPU with 16 named tasks, ms/s'),
                       ('switches sixteen', 'switches with 16 named tasks, /s')):
        print(f'  {label:40}{median([f[key] for f in mine]):>10.2f}   (counting down hidden: '
              f'{median([f[key.split()[0] + " hidden"] for f in mine]):.2f})')

    print('\nGoals:')
    for label, met, value in goals:
        print(f'  {label:42}{value:>12}   {"met" if met else "NOT met"}')
    print('\nMethod:')
    for _, label, _, _, method in ROWS:
        print(f'  {label}: {method}.')
    print('  waiting for a quiet computer: started with /tray, handed "/displayoff /quiet 360" by a second start, '
          f'then as CPU counting down hidden, over {WINDOW:.0f} s (every tick reads the processor\'s and the '
          'network\'s totals).')
    print('  waiting for a program: likewise, handed "/displayoff /afterexit" with the helper\'s file name, whose '
          'idle window stays up (its process is waited on; a look by name every ten seconds).')
    print('  the warning window: started in the tray with an every-day sleep four minutes ahead, so that it comes '
          'with the first tick; its start traced as above, its tick as above with it counting down and the main '
          'window hidden.')


if __name__ == '__main__':
    main()
