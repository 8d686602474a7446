"""The registry as the program leaves it: the task's record (its three
values and Details), the Run value, the administrator's policy, read back
with `reg` or watched by the probe.
"""

import datetime
import os
import re
import select
import struct
import subprocess
import time

from session import WINE_RUN, config, session, wine


TASK_KEY = r'HKCU\Software\MORVANTEKA\SUNDREVEL'
TASK_PATH = TASK_KEY.split('\\', 1)[1]
RUN_KEY = r'HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
POLICY_KEY = r'HKLM\Software\Policies\MORVANTEKA\SUNDREVEL'


def reg_values(key):
    """{name: (type, data)} as `reg query` prints them."""
    values = {}
    for line in wine('reg', 'query', key).stdout.splitlines():
        match = re.match(r'\s+(\S+)\s+(REG_\w+)\s*(.*?)\s*$', line)
        if match:
            values[match.group(1)] = (match.group(2), match.group(3))
    return values


def task_values():
    """The task key's values but the history, which records every change."""
    values = reg_values(TASK_KEY)
    values.pop('History', None)
    return values


def _line_within(pipe, deadline):
    """A line of a program's output, or what came of it by the deadline."""
    line = b''
    while not line.endswith(b'\n') and select.select([pipe], [], [], max(deadline - time.monotonic(), 0))[0]:
        chunk = os.read(pipe.fileno(), 1)
        if not chunk:
            break
        line += chunk
    return line.decode(errors='replace').strip()


def seconds_until_stored(value, action, timeout=5.0):
    """How long from the start of `action` (a click, say) until the task's
    `value` read otherwise in the registry, polled every 5 ms by a probe in
    the session (`reg` takes far longer to start than a store may take);
    None when it did not change within the timeout."""
    watcher = subprocess.Popen([WINE_RUN, config.probe, 'watch', TASK_PATH, value, str(int(timeout * 1000))],
                               env=session.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    try:
        assert _line_within(watcher.stdout, time.monotonic() + 15) == 'ready', 'the probe watching the registry'
        started = time.monotonic()
        action()
        changed = _line_within(watcher.stdout, started + timeout + 1) == 'changed'
        return time.monotonic() - started if changed else None
    finally:
        watcher.kill()
        watcher.wait()
        watcher.stdout.close()


def reg_add(key, name, kind, data):
    wine('reg', 'add', key, '/v', name, '/t', kind, '/d', data, '/f')


def set_policy(values):
    """The administrator's task, as Group Policy writes it: (name, type, data)."""
    wine('reg', 'delete', POLICY_KEY, '/f')
    for name, kind, data in values:
        reg_add(POLICY_KEY, name, kind, data)


def remove_policy():
    wine('reg', 'delete', POLICY_KEY, '/f')


def date_time_bytes(moment):
    """A moment as the program stores it: days since 1899-12-30, as the hex
    of a little-endian double."""
    days = (moment - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
    return struct.pack('<d', days).hex()


def date_time_of(hex_bytes):
    days = struct.unpack('<d', bytes.fromhex(hex_bytes))[0]
    return datetime.datetime(1899, 12, 30) + datetime.timedelta(days=days)


def store_task(every_day, due, action):
    reg_add(TASK_KEY, 'EveryDay', 'REG_DWORD', str(every_day))
    reg_add(TASK_KEY, 'LastTime', 'REG_BINARY', date_time_bytes(due))
    reg_add(TASK_KEY, 'Action', 'REG_DWORD', str(action))


def stored_task():
    values = reg_values(TASK_KEY)
    return dict(every_day=values['EveryDay'][1] == '0x1', due=date_time_of(values['LastTime'][1]),
                action=int(values['Action'][1], 16))


def stored_details():
    """What the task's Details value holds of the task it was written with:
    its days (0: today only), its action, the usual time a postponed or
    skipped moment stands in for, the quiet spell and whether it is of a
    quiet computer; None when there is no such value."""
    values = reg_values(TASK_KEY)
    if 'Details' not in values:
        return None
    data = bytes.fromhex(values['Details'][1])
    version = struct.unpack_from('<I', data)[0]
    _, _, _, days, _, action, usual, idle = struct.unpack_from('<IdIIdidI', data, 4)
    return dict(days=days, idle=idle, action=action, version=version,
                quiet=version >= 2 and struct.unpack_from('<I', data, 4 + 44)[0] == 1,
                usual=None if usual != usual else datetime.datetime(1899, 12, 30) + datetime.timedelta(days=usual))


def near(moment, expected, seconds=3):
    return abs(moment - expected) < datetime.timedelta(seconds=seconds)
