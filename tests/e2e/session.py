"""The Wine session that tools/wine-session.sh started in $SUNDREVEL_WINE_DIR:
its environment and clock, programs run in it, and the probe that reads
what they show. `configure` names the program, the probe and the
screenshot folder first; `config` and `session` are the one of each that
every piece shares.
"""

import contextlib
import datetime
import os
import subprocess
import time


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, 'tools', 'wine-run.sh')
WINE_SESSION = os.path.join(ROOT, 'tools', 'wine-session.sh')


class Config:
    """The program under test, the probe, and where screenshots go."""
    exe = probe = shots = None


config = Config()


def configure(exe, probe, shots):
    config.exe, config.probe, config.shots = exe, probe, shots


class Clock:
    """Local time as the session's programs read it: the machine's own, or
    universal time plus an offset that may change at one moment (a summer
    time jump)."""

    def __init__(self, offset=None, jump_at=None, offset_after=None):
        self.offset, self.jump_at, self.offset_after = offset, jump_at, offset_after

    def now(self):
        if self.offset is None:
            return datetime.datetime.now()
        utc = datetime.datetime.utcnow()
        after = self.jump_at is not None and utc >= self.jump_at
        return utc + (self.offset_after if after else self.offset)


class Session:
    def __init__(self):
        self.env = {}
        self.clock = Clock()

    def start(self):
        self.env = self._read_environment()

    @staticmethod
    def _read_environment():
        env_file = os.path.join(os.environ['SUNDREVEL_WINE_DIR'], 'session.env')
        out = subprocess.run(['bash', '-c', f'. "{env_file}" && env -0'], capture_output=True, check=True).stdout
        return dict(item.split('=', 1) for item in out.decode().split('\0') if '=' in item)

    def restart(self, extra_env):
        """Starts the Wine session anew, e.g. with TZ set to move local time."""
        arch = self.env['WINEARCH']
        env = dict(os.environ, **extra_env)
        env.pop('DISPLAY', None)
        subprocess.run([WINE_SESSION, 'start', os.environ['SUNDREVEL_WINE_DIR'], arch], env=env, check=True)
        self.env = self._read_environment()
        self.env.update(extra_env)

    @contextlib.contextmanager
    def zone(self, tz, clock):
        """The session with TZ set, whose local time `clock` tells, and back."""
        self.restart({'TZ': tz})
        self.clock = clock
        try:
            yield clock
        finally:
            self.clock = Clock()
            self.restart({})


session = Session()


def local_now():
    return session.clock.now()


# The session's LC_ALL chooses Wine's user interface language; the tools of
# the host run in the plain locale, which this machine has.
HOST_TOOLS = {'xdotool', 'import', 'convert', 'tesseract'}


def run(*args, timeout=60, **kwargs):
    """A program's run, its output read as UTF-8 (ours and the host's): Wine's
    own tools write in the console's code page, which matters only where
    they report an error."""
    env = dict(session.env, LC_ALL='C.UTF-8') if args[0] in HOST_TOOLS else session.env
    return subprocess.run(list(args), env=env, capture_output=True, encoding='utf-8', errors='replace',
                          timeout=timeout, **kwargs)


def wine(*args):
    return run(WINE_RUN, *args)


def probe(*args):
    """What the probe reads. Now and then a probe never comes back (seen
    under Wine 8 just after the session's programs ended): one that has not
    answered within seconds is started again."""
    for attempt in (1, 2, 3):
        try:
            return run(WINE_RUN, config.probe, *args, timeout=15)
        except subprocess.TimeoutExpired:
            if attempt == 3:
                raise


def logon():
    """A simulated logon: wineboot runs the Run values. What it starts keeps
    running, so it must not hold on to our output."""
    subprocess.run([WINE_RUN, 'wineboot'], env=session.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)


def windows_path(unix_path):
    return wine('winepath', '-w', unix_path).stdout.strip()


class Skipped(Exception):
    """A scenario that cannot be checked here (what this Wine cannot do):
    said as skipped, never counted as passed."""


def wait_for(condition, what, timeout=15.0):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f'timed out waiting for {what}')
        time.sleep(0.2)
