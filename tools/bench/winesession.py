"""What both benchmarks need of the Wine session of $SUNDREVEL_WINE_DIR
(tools/wine-session.sh): its environment, running a program in it, and
storing Sundrevel's task there."""

import os
import struct
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, 'tools', 'wine-run.sh')
TASK_KEY = r'HKEY_CURRENT_USER\Software\MORVANTEKA\SUNDREVEL'
RUN_KEY = r'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run'
MS_PER_DAY = 86400000


def session_environment():
    env_file = os.path.join(os.environ['SUNDREVEL_WINE_DIR'], 'session.env')
    out = subprocess.run(['bash', '-c', f'. "{env_file}" && env -0'], capture_output=True, check=True).stdout
    return dict(item.split('=', 1) for item in out.decode().split('\0') if '=' in item)


ENV = session_environment()


def restart_session(**settings):
    """Starts the session anew with settings for tools/wine-session.sh
    (SUNDREVEL_DPI=144, say; none: as usual); ENV follows."""
    env = {key: value for key, value in os.environ.items() if key != 'DISPLAY'}
    env.update(settings)
    subprocess.run([os.path.join(ROOT, 'tools', 'wine-session.sh'), 'start', os.environ['SUNDREVEL_WINE_DIR'],
                    ENV['WINEARCH']], env=env, check=True, capture_output=True)
    ENV.clear()
    ENV.update(session_environment())


def wine(*args, env=ENV):
    """A program's run in the session; Wine's own tools write in the console's
    code page, which matters only where they report an error."""
    return subprocess.run([WINE_RUN, *args], env=env, capture_output=True, encoding='utf-8', errors='replace',
                          timeout=60)


def store_named_tasks(count, due_ms, work_dir, action=3):
    """`count` named every-day tasks, a minute apart from `due_ms` on, by
    default turning the display off, beside the unnamed one, in one
    registry import (the form of core/NamedTasks.h)."""
    lines = ['Windows Registry Editor Version 5.00', '', f'[-{TASK_KEY}\\Tasks]', f'[{TASK_KEY}\\Tasks]']
    for index in range(count):
        due = struct.pack('<d', (due_ms + index * 60_000) / MS_PER_DAY)
        value = struct.pack('<7I', 1, 3, index + 1, 0, 0, 127, action) + due + struct.pack('<d', float('nan'))
        lines.append(f'"task {index + 1}"=hex:{value.hex(",")}')
    path = os.path.join(work_dir, 'tasks.reg')
    with open(path, 'wb') as out:
        out.write(b'\xff\xfe' + '\r\n'.join(lines + ['']).encode('utf-16-le'))
    wine('regedit', '/S', wine('winepath', '-w', path).stdout.strip())


def store_every_day_task(due_ms, work_dir, action=3):
    """An every-day task due at `due_ms` (local ms since 1899-12-30), by
    default turning the display off, in one registry import."""
    days = struct.pack('<d', due_ms / MS_PER_DAY).hex(',')
    text = ('Windows Registry Editor Version 5.00\r\n\r\n'
            f'[-{TASK_KEY}]\r\n\r\n[{TASK_KEY}]\r\n'
            f'"EveryDay"=dword:00000001\r\n"LastTime"=hex:{days}\r\n"Action"=dword:{action:08x}\r\n')
    path = os.path.join(work_dir, 'task.reg')
    with open(path, 'wb') as out:
        out.write(b'\xff\xfe' + text.encode('utf-16-le'))
    wine('regedit', '/S', wine('winepath', '-w', path).stdout.strip())
