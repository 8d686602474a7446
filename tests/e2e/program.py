"""The program under test: started in the session and closed (`Program`),
its power calls traced, a command line run to its end, and a fresh start
with no program, no task and no Run value.
"""

import datetime
import os
import re
import subprocess
import tempfile

from session import WINE_RUN, config, local_now, probe, session, wait_for, windows_path, wine
from screen import windows
from hands import xdotool
from record import RUN_KEY, TASK_KEY, store_task


DEBUG_KEY = r'HKCU\Software\Wine\Debug'


def program_running():
    return any(w['kind'] == 'SundrevelUtility' and w['title'] == 'sundrevel' for w in windows(visible_only=False))


POWER_CALLS = ('kernel32.SetSystemPowerState;user32.ExitWindowsEx;user32.SendMessageW;kernel32.SetThreadExecutionState;'
               'user32.MessageBeep;powrprof.SetSuspendState;user32.LockWorkStation;advapi32.ReportEventW')
MONITOR_OFF_CALL = r'Call user32\.SendMessageW\([0-9a-f]+,00000112,0000f170,00000002\)'


class Program:
    """The program started in the session, with a command line or none;
    with `trace_power`, its power calls are traced; `limited`, with the
    user's own rights, as Windows starts it where User Account Control is on
    (Wine starts it elevated). Closed on leaving a `with` block."""

    def __init__(self, *args, trace_power=False, exe=None, log='program', limited=False):
        env = dict(session.env)
        self.trace_power = trace_power
        if trace_power:
            wine('reg', 'add', DEBUG_KEY, '/v', 'RelayInclude', '/d', POWER_CALLS, '/f')
            env['WINEDEBUG'] = '+relay'
        os.makedirs(config.shots, exist_ok=True)
        self.log_path = os.path.join(config.shots, log + '.log')
        self.log = open(self.log_path, 'w')
        started = [config.probe, 'limited', windows_path(exe or config.exe)] if limited else [exe or config.exe]
        self.process = subprocess.Popen([WINE_RUN, *started, *args], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def ended(self):
        return self.process.poll() is not None

    def close(self):
        """Ends the program as the taskbar button's Close would, and waits."""
        if not self.ended():
            wine(config.probe, 'close')
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if not self.log.closed:
            self.log.close()
        if self.trace_power:
            wine('reg', 'delete', DEBUG_KEY, '/v', 'RelayInclude', '/f')

    def output(self):
        if not self.log.closed:
            self.log.flush()
        with open(self.log_path, errors='replace') as log:
            return log.read()

    def called(self, pattern):
        return re.search(pattern, self.output(), re.IGNORECASE)


def run_to_its_end(*args, timeout=60):
    """A program's run, read through a pipe as a script reads it: its output
    and exit code once it ends; its error output read from a file. (Under
    Wine a process that a program starts keeps the program's error output
    open underneath, whatever it was told: the Sundrevel that a command
    starts in the tray would keep a pipe open.)"""
    with tempfile.TemporaryFile() as errors:
        done = subprocess.run(list(args), env=session.env, stdout=subprocess.PIPE, stderr=errors, timeout=timeout)
        errors.seek(0)
        done.stdout = done.stdout.decode('utf-8', errors='replace')
        done.stderr = errors.read().decode('utf-8', errors='replace')
    return done


def command(*args):
    """A start of the program with a command line that ends with its
    answer: (exit code, what it printed)."""
    done = run_to_its_end(WINE_RUN, config.exe, *args)
    return done.returncode, (done.stdout + done.stderr).strip()


def end_session_during(program, opened):
    """Windows ends the session: the program ends at once, whatever is open."""
    wine(config.probe, 'endsession')
    wait_for(program.ended, f'the program to end with {opened} open')
    assert program.process.returncode == 0, (opened, program.process.returncode, program.output()[-2000:])


def keep_desktop_up():
    """A small window of the probe's, so that Wine's desktop and tray do not
    end and start again between one program and the next (a probe asked
    while they do can stall). A forced shutdown ends it with the rest."""
    if not any(w['title'] == 'probe_stay' for w in windows()):
        subprocess.Popen([WINE_RUN, config.probe, 'stay'], env=session.env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        wait_for(lambda: any(w['title'] == 'probe_stay' for w in windows()), "the probe's small window")


def screen_readers_reach_other_processes():
    """Whether this Wine passes an accessible object from one process to
    another, as a screen reader needs, judged by the probe's own small
    window. Wine 8's 64-bit oleacc cannot (it marshals IAccessible with a
    broken interface id, whichever program answers), so where the tests run
    as 64-bit code what screen readers find is not checked."""
    keep_desktop_up()
    return bool(probe('accessible', 'probe_stay').stdout.strip())


def fresh_start():
    """No program running, no task and no Run value: as on the first start."""
    keep_desktop_up()
    wine(config.probe, 'close')
    wait_for(lambda: not program_running(), 'an earlier program to end')
    wine('reg', 'delete', TASK_KEY, '/f')
    wine('reg', 'delete', RUN_KEY, '/v', 'SundrevelCN', '/f')
    xdotool('mousemove', 900, 700)


def store_every_day_task(seconds_ahead, action):
    """After a fresh start, an every-day task due that many seconds from now
    (a whole second); its due moment."""
    fresh_start()
    due = local_now().replace(microsecond=0) + datetime.timedelta(seconds=seconds_ahead)
    store_task(1, due, action)
    return due
