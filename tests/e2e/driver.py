"""Drives the real program under Wine as a person would: the mouse and keys
through xdotool, screenshots, the registry read back with `reg`, and a probe
that reads windows, the tray icon's hint and balloons, and message boxes.

The scenarios run in the Wine session that tools/wine-session.sh started in
$SUNDREVEL_WINE_DIR, whose virtual screen is 1024 x 768. `configure` names
the program, the probe and the screenshot folder first.
"""

import contextlib
import datetime
import os
import re
import select
import struct
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, 'tools', 'wine-run.sh')
WINE_SESSION = os.path.join(ROOT, 'tools', 'wine-session.sh')

TASK_KEY = r'HKCU\Software\MORVANTEKA\SUNDREVEL'
TASK_PATH = TASK_KEY.split('\\', 1)[1]
RUN_KEY = r'HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
POLICY_KEY = r'HKLM\Software\Policies\MORVANTEKA\SUNDREVEL'
DEBUG_KEY = r'HKCU\Software\Wine\Debug'
SCREEN = (1024, 768)
MAIN_SIZE = (323, 175)

# Points of the windows' client areas that a person clicks, named once.
MAIN_POINTS = {
    'btn_set': (248 + 2 + 10, 10 + 4 + 9),
    'btn_stop': (248 + 23 + 10, 10 + 4 + 9),
    'btn_close': (248 + 44 + 10, 10 + 4 + 9),
    'background': (150, 112),
    'label': (150, 80),  # lb_lasttime
}
SETTINGS_HEIGHT = 578  # at 96 DPI: it grows by a row with each kind of trigger and each two actions
SETTINGS_BOTTOM_BAR = SETTINGS_HEIGHT - 41  # where the settings window's bottom bar starts
SETTINGS_POINTS = {
    'btn_set': (104 + 50, SETTINGS_BOTTOM_BAR + 2 + 11),  # 开始任务 / 取消任务
    'imgbutton3': (265 + 12, 10 + 12),     # close
    'title': (60, 20),
    'body': (10, 300),
}


class Config:
    """The program under test, the probe, and where screenshots go."""
    exe = probe = shots = None


config = Config()


def configure(exe, probe, shots):
    config.exe, config.probe, config.shots = exe, probe, shots


# ---- the Wine session and its clock ----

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


# ---- what the screen and the registry show ----

WINDOW_LINE = re.compile(r'window class=(.*?) title=(.*?) visible=(\d) rect=(-?\d+),(-?\d+),(-?\d+),(-?\d+) '
                         r'owner=(.*?) region=(.*) topmost=(\d)$')


def windows(visible_only=True):
    found = []
    for line in probe('windows').stdout.splitlines():
        match = WINDOW_LINE.match(line)
        if match:
            kind, title, visible, left, top, right, bottom, owner, region, topmost = match.groups()
            if visible == '1' or not visible_only:
                found.append(dict(kind=kind, title=title, rect=tuple(map(int, (left, top, right, bottom))),
                                  owner=owner, region=region, topmost=topmost == '1'))
    return found


def program_running():
    return any(w['kind'] == 'SundrevelUtility' and w['title'] == 'sundrevel' for w in windows(visible_only=False))


def main_window():
    """The main window while it is visible."""
    return next((w for w in windows() if w['kind'] == 'SundrevelControl' and w['title'] == 'fm_main'), None)


def warning_window():
    """The warning window while it is visible."""
    return next((w for w in windows() if w['kind'] == 'SundrevelControl' and w['title'] == 'fm_warn'), None)


def foreground_title():
    return probe('foreground').stdout.partition('title=')[2].strip()


def taskbar_button_shown():
    return any(w['kind'] == 'SundrevelUtility' and w['title'] == 'sundrevel' for w in windows())


def tray_window():
    return next((w for w in windows() if w['title'] == 'Wine System Tray'), None)


def hints():
    """The texts of every tooltip: the tray icon's hint, buttons' hints and
    the tray's balloons."""
    return [line[4:] for line in probe('tip').stdout.splitlines() if line.startswith('tip ')]


def countdown_hint():
    return next((hint for hint in hints() if hint.startswith('离【')), None)


def balloon(containing):
    return next((hint for hint in hints() if containing in hint), None)


def dialog():
    """The message box on the screen: its title, texts and button rectangles."""
    found = None
    for line in probe('dialog').stdout.splitlines():
        kind, _, rest = line.partition(' ')
        if kind == 'dialog':
            found = dict(title=rest, texts=[], buttons={})
        elif found and kind == 'text':
            found['texts'].append(rest)
        elif found and kind == 'button':
            name, rect = re.match(r'(.*) rect=(.*)$', rest).groups()
            found['buttons'][name] = tuple(map(int, rect.split(',')))
    return found


def reg_values(key):
    """{name: (type, data)} as `reg query` prints them."""
    values = {}
    for line in wine('reg', 'query', key).stdout.splitlines():
        match = re.match(r'\s+(\S+)\s+(REG_\w+)\s*(.*?)\s*$', line)
        if match:
            values[match.group(1)] = (match.group(2), match.group(3))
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


def windows_path(unix_path):
    return wine('winepath', '-w', unix_path).stdout.strip()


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


def store_every_day_task(seconds_ahead, action):
    """After a fresh start, an every-day task due that many seconds from now
    (a whole second); its due moment."""
    fresh_start()
    due = local_now().replace(microsecond=0) + datetime.timedelta(seconds=seconds_ahead)
    store_task(1, due, action)
    return due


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


def hint_seconds(hint):
    """The time left that a countdown hint shows, in seconds."""
    hours, minutes, seconds = map(int, re.search(r'：(\d+):(\d\d):(\d\d)', hint).groups())
    return (hours * 60 + minutes) * 60 + seconds


# How much of the screen a screenshot of an area shows around it.
SHOT_MARGIN = 8


def screenshot(name, area=None):
    """The screen, or the part of it around `area` (left, top, right, bottom)."""
    os.makedirs(config.shots, exist_ok=True)
    path = os.path.join(config.shots, name + '.png')
    crop = []
    if area:
        left, top = max(area[0] - SHOT_MARGIN, 0), max(area[1] - SHOT_MARGIN, 0)
        crop = ['-crop', f'{area[2] + SHOT_MARGIN - left}x{area[3] + SHOT_MARGIN - top}+{left}+{top}', '+repage']
    run('import', '-window', 'root', *crop, path)
    return path


def pixel(path, x, y):
    """A pixel of a screenshot, as RRGGBB."""
    return run('convert', path, '-format', f'%[hex:p{{{x},{y}}}]', 'info:').stdout.strip()[:6].upper()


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


# ---- the main window's labels, read from the screen ----

# Where each label's text is drawn, in the main window's client area, and
# how to read it: digits, or one of the texts that it may show.
LABEL_AREAS = {
    'lb_lasttime': (88, 52, 228, 102),
    'lb_action': (228, 68, 323, 92),
    'lb_lefttime': (200, 136, 323, 166),
}
ACTION_LABELS = ['关闭计算机', '重新启动', '自动休眠', '关闭显示器', '休眠到硬盘', '注销', '锁定计算机', '任务未设置']
IDLE_LABELS = {'lb_lasttime': '00:00:00', 'lb_action': '任务未设置', 'lb_lefttime': '00:00:00'}


def ocr(path, area, digits=False, language='chi_sim', whitelist=None):
    """The text in an area of a screenshot, enlarged for tesseract. Digits:
    the green channel turns every label colour dark on the light skin; so
    does it for a whitelist of other characters."""
    left, top, right, bottom = area
    crop = path + '.ocr.png'
    if digits:
        language, whitelist = 'eng', '0123456789:'
    look = ['-channel', 'G', '-separate', '-resize', '300%', '-threshold', '60%'] if whitelist else \
           ['-colorspace', 'Gray', '-resize', '400%']
    run('convert', path, '-crop', f'{right - left}x{bottom - top}+{left}+{top}', '+repage', *look,
        '-bordercolor', 'white', '-border', '30', crop, check=True)
    options = ['-l', language] + (['-c', f'tessedit_char_whitelist={whitelist}'] if whitelist else [])
    return run('tesseract', crop, '-', '--psm', '7', *options).stdout.strip()


def likeliest(text, candidates):
    """The candidate with more of its characters in the text read than any
    other; the text itself when none stands out. Small Chinese text is read
    with a wrong character here and there."""
    scores = sorted(((sum(c in text for c in set(candidate)), candidate) for candidate in candidates), reverse=True)
    return scores[0][1] if scores[0][0] > scores[1][0] else text


def read_until(read, expected, timeout=10.0):
    """Reads the screen until it shows what is expected, or the time is up;
    what it last showed. A window just shown may not have painted all of
    itself yet, so no single reading decides. With `expected` a function,
    until it holds for what was read."""
    matches = expected if callable(expected) else lambda shown: shown == expected
    deadline = time.monotonic() + timeout
    while True:
        shown = read()
        if matches(shown) or time.monotonic() > deadline:
            return shown
        time.sleep(0.3)


def read_label(name, expected):
    """What a label of the visible main window shows, once it shows what is
    expected or the time is up: the digits of a time, or which of the action
    labels."""
    main = wait_for(main_window, 'the main window')
    x0, y0, x1, y1 = LABEL_AREAS[name]
    area = (main['rect'][0] + x0, main['rect'][1] + y0, main['rect'][0] + x1, main['rect'][1] + y1)

    def read():
        shot = screenshot('label-' + name)
        if name != 'lb_action':
            return ocr(shot, area, digits=True).replace(' ', '')
        return likeliest(ocr(shot, area), ACTION_LABELS)

    return read_until(read, expected)


# Where the captions of the settings window's later radio buttons lie, at
# 96 DPI: their text, after the circle.
SETTINGS_CAPTIONS = {'计算机空闲：': (62 + 16, 270), '程序结束后：': (62 + 16, 302), '窗口关闭后：': (62 + 16, 334),
                     '休眠到硬盘': (62 + 16, 459), '注销': (188 + 16, 459), '锁定计算机': (62 + 16, 491)}


def read_settings_captions(settings, scale=lambda value: value):
    """{caption: what tesseract reads where it lies} in the settings window,
    at a DPI whose scale is given."""
    left, top = settings['rect'][:2]
    shot = screenshot('settings-captions', settings['rect'])
    margin_x, margin_y = min(left, SHOT_MARGIN), min(top, SHOT_MARGIN)
    read = {}
    for caption, (x, y) in SETTINGS_CAPTIONS.items():
        area = (scale(x) + margin_x, scale(y - 2) + margin_y, scale(x + 95) + margin_x, scale(y + 19) + margin_y)
        read[caption] = likeliest(ocr(shot, area), list(SETTINGS_CAPTIONS))
    return read


def read_start_button(settings, expected):
    """The settings window's button caption, 开始任务 or 取消任务, once it
    shows what is expected or the time is up."""
    x, y = settings['rect'][0] + 104 + 6, settings['rect'][1] + SETTINGS_BOTTOM_BAR + 2 + 3
    return read_until(lambda: likeliest(ocr(screenshot('start-button'), (x, y, x + 88, y + 16)), ['开始任务', '取消任务']),
                      expected)


def clock_text(moment):
    """A clock time as the test prefix's time format shows it: H:mm:ss."""
    return f'{moment.hour}:{moment:%M:%S}'


# ---- what the user does ----

def xdotool(*args):
    run('xdotool', *map(str, args), check=True)


def click(x, y, button=1):
    xdotool('mousemove', x, y, 'sleep', 0.2, 'click', button)


def window_point(window, x, y):
    """A point of the window's client area, on the screen."""
    return window['rect'][0] + x, window['rect'][1] + y


def main_point(window, name):
    return window_point(window, *MAIN_POINTS[name])


def settings_point(window, name):
    return window_point(window, *SETTINGS_POINTS[name])


# The system starts moving a window at the first step of the pointer, so a
# drag starts with a small one, as a hand's does.
FIRST_STEP = (1, 0)


def drag(start, end, button=1, keys=()):
    for key in keys:
        xdotool('keydown', key)
    xdotool('mousemove', *start, 'sleep', 0.3, 'mousedown', button, 'sleep', 0.3,
            'mousemove', start[0] + FIRST_STEP[0], start[1] + FIRST_STEP[1], 'sleep', 0.3,
            'mousemove', *end, 'sleep', 0.3, 'mouseup', button, 'sleep', 0.3)
    for key in keys:
        xdotool('keyup', key)


def tray_icon_centre():
    left, _, _, bottom = wait_for(tray_window, 'the tray icon')['rect']
    return left + 12, bottom - 13


TRAY_MENU = ['意见反馈', '停止任务', '显示主窗口', '退出程序']
POSTPONE_ITEMS = ['推迟 10 分钟', '推迟 30 分钟', '推迟 1 小时']
# The menu while a task is armed: today only, or every day.
TRAY_MENU_ARMED = TRAY_MENU[:2] + POSTPONE_ITEMS + TRAY_MENU[2:]
TRAY_MENU_EVERY_DAY = TRAY_MENU[:2] + POSTPONE_ITEMS + ['跳过本次'] + TRAY_MENU[2:]
MENU_BORDER, MENU_ITEM_HEIGHT = 3, 22


def tray_menu_window():
    return next((w for w in windows() if w['kind'] == '#32768'), None)


def open_tray_menu():
    """Right-clicks on the icon; the menu's window and the items it shows,
    told apart by their number."""
    x, y = tray_icon_centre()
    click(x, y, button=3)
    menu = wait_for(tray_menu_window, 'the tray menu')
    count = round((menu['rect'][3] - menu['rect'][1] - 2 * MENU_BORDER) / MENU_ITEM_HEIGHT)
    items = next(items for items in (TRAY_MENU, TRAY_MENU_ARMED, TRAY_MENU_EVERY_DAY) if len(items) == count)
    return menu, items


def close_tray_menu():
    """Escape, with X's focus on the menu: with no window manager nobody
    gives it the focus, and the keys would go to the window that had it. (A
    click elsewhere would close the menu, but not reach the window clicked.)"""
    for _ in range(3):
        menu = tray_menu_window()
        if menu is None:
            return
        left, top, right, bottom = menu['rect']
        xdotool('mousemove', left + 2, (top + bottom) // 2)
        under_pointer = run('xdotool', 'getmouselocation', '--shell').stdout.split('WINDOW=')[1].split()[0]
        xdotool('windowfocus', under_pointer)
        xdotool('key', 'Escape')
        try:
            return wait_for(lambda: tray_menu_window() is None, 'the tray menu to close', timeout=2.0)
        except AssertionError:
            pass
    raise AssertionError('the tray menu stays open')


def choose_from_tray_menu(item, shot=None):
    """Right-click on the icon and click the item: the menu opens at the
    pointer, its items one below the other."""
    menu, items = open_tray_menu()
    time.sleep(0.3)
    x, top = menu['rect'][0] + 60, menu['rect'][1] + MENU_BORDER
    if shot:
        xdotool('mousemove', x, top + MENU_ITEM_HEIGHT * items.index(item) + 5)
        time.sleep(0.3)
        screenshot(shot, (0, 0, menu['rect'][2], menu['rect'][3]))
    click(x, top + MENU_ITEM_HEIGHT * items.index(item) + MENU_ITEM_HEIGHT // 2)
    wait_for(lambda: tray_menu_window() is None, 'the tray menu to close')


def answer_dialog():
    box = wait_for(dialog, 'a message box')
    left, top, right, bottom = next(iter(box['buttons'].values()))
    click((left + right) // 2, (top + bottom) // 2)
    wait_for(lambda: dialog() is None, 'the message box to close')
    return box


# ---- the settings window ----

CONTROL_LINE = re.compile(r'control class=(\S+) text=(.*?)(?: checked=(\d))?(?: value=(.*?))? '
                          r'rect=(-?\d+),(-?\d+),(-?\d+),(-?\d+)$')


def settings_window():
    return next((w for w in windows() if w['kind'] == 'SundrevelControl' and w['title'] == 'fm_set'), None)


def settings_controls():
    """{text or class: control} of the settings window's system controls, in
    the order they were made: the second of a class is 'class#2'."""
    controls = {}
    for line in probe('controls', 'fm_set').stdout.splitlines():
        match = CONTROL_LINE.match(line)
        if not match:
            continue
        kind, text, checked, value, *rect = match.groups()
        control = dict(kind=kind, text=text, checked=checked == '1', value=value, rect=tuple(map(int, rect)))
        name = text if kind == 'Button' else kind
        number = 2
        while name in controls:
            name = f'{text if kind == "Button" else kind}#{number}'
            number += 1
        controls[name] = control
    return controls


DAY_BOXES = ['一', '二', '三', '四', '五', '六', '日']


def checked_choices():
    """The radio buttons checked."""
    return sorted(text for text, c in settings_controls().items()
                  if c['kind'] == 'Button' and c['checked'] and text not in DAY_BOXES)


def checked_days():
    controls = settings_controls()
    return [day for day in DAY_BOXES if controls[day]['checked']]


def centre(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


def settings_control(name):
    """A control of the settings window, once it is there: a window just
    opened may not have made all of its controls yet."""
    return wait_for(lambda: settings_controls().get(name), f'the control {name}')


def click_control(name):
    click(*centre(settings_control(name)['rect']))


def open_settings():
    main = wait_for(main_window, 'the main window')
    click(*main_point(main, 'btn_set'))
    return wait_for(settings_window, 'the settings window')


def press_start_button(settings):
    click(*settings_point(settings, 'btn_set'))


def type_minutes(text, field='Edit'):
    """Types into a minutes field (the second, 'Edit#2', is the quiet
    spell's), leaving the focus there."""
    click_control(field)
    xdotool('key', 'End', *['BackSpace'] * 6)
    if text:
        xdotool('type', '--delay', 50, text)


def picker_value():
    return datetime.datetime.strptime(settings_control('SysDateTimePick32')['value'], '%Y-%m-%d %H:%M:%S')


def set_picker(target):
    """Sets the picker's clock time field by field with the arrow keys; each
    field wraps on its own, and the date stays."""
    shown = picker_value()
    rect = settings_control('SysDateTimePick32')['rect']
    click(rect[0] + 8, centre(rect)[1])  # the hour
    fields = [(shown.hour, target.hour, 24), (shown.minute, target.minute, 60), (shown.second, target.second, 60)]
    for index, (now_value, wanted, modulo) in enumerate(fields):
        if index:
            xdotool('key', 'Right')
        steps = (wanted - now_value) % modulo
        keys = ['Up'] * steps if steps <= modulo // 2 else ['Down'] * (modulo - steps)
        if keys:
            xdotool('key', '--delay', 20, *keys)
    return picker_value()


def start_minutes_task(minutes, every_day=False):
    """Chooses some minutes from now in the settings window and starts; the
    moment the button was pressed."""
    settings = open_settings()
    if every_day:
        click_control('每天')
    click_control('数分钟之后：')
    type_minutes(str(minutes))
    pressed = local_now()
    press_start_button(settings)
    wait_for(lambda: settings_window() is None, 'the settings window to close')
    return pressed


# ---- the program ----

POWER_CALLS = ('kernel32.SetSystemPowerState;user32.ExitWindowsEx;user32.SendMessageW;kernel32.SetThreadExecutionState;'
               'user32.MessageBeep;powrprof.SetSuspendState;user32.LockWorkStation')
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
