"""What both benchmarks need of the Wine session of $SUNDREVEL_WINE_DIR
(tools/wine-session.sh): its environment, running a program in it, and
storing Sundrevel's task there."""

import os
import struct
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, 'tools', 'wine-run.sh')
TASK_KEY = r'HKEY_CURRENT_USER\Software\MORVANTEKA\SUNDREVEL'
MS_PER_DAY = 86400000


def session_environment():
    env_file = os.path.join(os.environ['SUNDREVEL_WINE_DIR'], 'session.env')
    out = subprocess.run(['bash', '-c', f'. "{env_file}" && env -0'], capture_output=True, check=True).stdout
    return dict(item.split('=', 1) for item in out.decode().split('\0') if '=' in item)


ENV = session_environment()


def wine(*args, env=ENV):
    return subprocess.run([WINE_RUN, *args], env=env, capture_output=True, text=True, timeout=60)


def store_every_day_task(due_ms, work_dir):
    """An every-day display-off task due at `due_ms` (local ms since
    1899-12-30), in one registry import."""
    days = struct.pack('<d', due_ms / MS_PER_DAY).hex(',')
    text = ('Windows Registry Editor Version 5.00\r\n\r\n'
            f'[-{TASK_KEY}]\r\n\r\n[{TASK_KEY}]\r\n'
            f'"EveryDay"=dword:00000001\r\n"LastTime"=hex:{days}\r\n"Action"=dword:00000003\r\n')
    path = os.path.join(work_dir, 'task.reg')
    with open(path, 'wb') as out:
        out.write(b'\xff\xfe' + text.encode('utf-16-le'))
    wine('regedit', '/S', wine('winepath', '-w', path).stdout.strip())
