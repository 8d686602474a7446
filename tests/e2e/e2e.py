#!/usr/bin/python3
"""The real program under Wine, used as a person would use it: the mouse and
keys through xdotool, screenshots, the registry read back with `reg`, and a
probe that reads windows, the tray icon's hint and message boxes.

    e2e.py SUNDREVEL_EXE PROBE_EXE SCREENSHOT_DIR [TEST_NAME ...]

It runs in the Wine session that tools/wine-session.sh started in
$SUNDREVEL_WINE_DIR, whose virtual screen is 1024 x 768.
"""

import datetime
import glob
import os
import re
import struct
import subprocess
import sys
import time
import traceback

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, 'tools', 'wine-run.sh')
EXE, PROBE, SHOTS = sys.argv[1:4]
ONLY = sys.argv[4:]

TASK_KEY = r'HKCU\Software\MORVANTEKA\SUNDREVEL'
RUN_KEY = r'HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
SCREEN = (1024, 768)
MAIN_SIZE = (323, 175)


def session_environment():
    """The variables of the Wine session: prefix, loader, display."""
    env_file = os.path.join(os.environ['SUNDREVEL_WINE_DIR'], 'session.env')
    out = subprocess.run(['bash', '-c', f'. "{env_file}" && env -0'], capture_output=True, check=True).stdout
    return dict(item.split('=', 1) for item in out.decode().split('\0') if '=' in item)


ENV = session_environment()


def restart_session(extra_env):
    """Starts the Wine session anew, e.g. with TZ set to move local time."""
    global ENV
    session = os.path.join(ROOT, 'tools', 'wine-session.sh')
    arch = ENV['WINEARCH']
    env = dict(os.environ, **extra_env)
    env.pop('DISPLAY', None)
    subprocess.run([session, 'start', os.environ['SUNDREVEL_WINE_DIR'], arch], env=env, check=True)
    ENV = session_environment()
    ENV.update(extra_env)


def run(*args, timeout=60, **kwargs):
    return subprocess.run(list(args), env=ENV, capture_output=True, text=True, timeout=timeout, **kwargs)


def wine(*args):
    return run(WINE_RUN, *args)


# ---- what the screen and the registry show ----

WINDOW_LINE = re.compile(r'window class=(.*?) title=(.*?) visible=(\d) rect=(-?\d+),(-?\d+),(-?\d+),(-?\d+) '
                         r'owner=(.*?) region=(.*)$')


def windows(visible_only=True):
    found = []
    for line in wine(PROBE, 'windows').stdout.splitlines():
        match = WINDOW_LINE.match(line)
        if match:
            kind, title, visible, left, top, right, bottom, owner, region = match.groups()
            if visible == '1' or not visible_only:
                found.append(dict(kind=kind, title=title, rect=tuple(map(int, (left, top, right, bottom))),
                                  owner=owner, region=region))
    return found


def program_running():
    return any(w['kind'] == 'SundrevelUtility' and w['title'] == 'sundrevel' for w in windows(visible_only=False))


def main_window():
    """The main window while it is visible."""
    return next((w for w in windows() if w['kind'] == 'SundrevelControl' and w['title'] == 'fm_main'), None)


def taskbar_button_shown():
    return any(w['kind'] == 'SundrevelUtility' and w['title'] == 'sundrevel' for w in windows())


def tray_window():
    return next((w for w in windows() if w['title'] == 'Wine System Tray'), None)


def hints():
    return [line[4:] for line in wine(PROBE, 'tip').stdout.splitlines() if line.startswith('tip ')]


def countdown_hint():
    return next((hint for hint in hints() if hint.startswith('离【')), None)


def dialog():
    """The message box on the screen: its title, texts and button rectangles."""
    found = None
    for line in wine(PROBE, 'dialog').stdout.splitlines():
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


def reg_add(key, name, kind, data):
    wine('reg', 'add', key, '/v', name, '/t', kind, '/d', data, '/f')


def windows_path(unix_path):
    return wine('winepath', '-w', unix_path).stdout.strip()


def local_now():
    # The Wine session keeps the machine's zone; Python asks the same clock.
    return datetime.datetime.now()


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


def screenshot(name, area=None):
    """The screen, or the part of it around `area` (left, top, right, bottom)."""
    os.makedirs(SHOTS, exist_ok=True)
    path = os.path.join(SHOTS, name + '.png')
    crop = []
    if area:
        left, top = max(area[0] - 8, 0), max(area[1] - 8, 0)
        crop = ['-crop', f'{area[2] + 8 - left}x{area[3] + 8 - top}+{left}+{top}', '+repage']
    run('import', '-window', 'root', *crop, path)
    return path


def wait_for(condition, what, timeout=15.0):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f'timed out waiting for {what}')
        time.sleep(0.2)


# ---- what the user does ----

def xdotool(*args):
    run('xdotool', *map(str, args), check=True)


def click(x, y, button=1):
    xdotool('mousemove', x, y, 'sleep', 0.2, 'click', button)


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


MENU_BORDER, MENU_ITEM_HEIGHT = 3, 22


def choose_from_tray_menu(item, shot=None):
    """Right-click on the icon and click the item: the menu opens at the
    pointer, its items one below the other."""
    x, y = tray_icon_centre()
    click(x, y, button=3)
    time.sleep(0.8)
    if shot:
        xdotool('mousemove', x + 60, y + MENU_BORDER + MENU_ITEM_HEIGHT * TRAY_MENU.index(item) + 5)
        time.sleep(0.3)
        screenshot(shot, (0, 0, x + 170, y + MENU_BORDER * 2 + MENU_ITEM_HEIGHT * len(TRAY_MENU)))
    click(x + 60, y + MENU_BORDER + MENU_ITEM_HEIGHT * TRAY_MENU.index(item) + MENU_ITEM_HEIGHT // 2)


def answer_dialog():
    box = wait_for(dialog, 'a message box')
    left, top, right, bottom = next(iter(box['buttons'].values()))
    click((left + right) // 2, (top + bottom) // 2)
    wait_for(lambda: dialog() is None, 'the message box to close')
    return box


def window_point(window, x, y):
    """A point of the window's client area, on the screen."""
    return window['rect'][0] + x, window['rect'][1] + y


# ---- the program ----

class Program:
    def __init__(self, trace_power=False, exe=EXE):
        env = dict(ENV)
        if trace_power:
            wine('reg', 'add', r'HKCU\Software\Wine\Debug', '/v', 'RelayInclude', '/d',
                 'kernel32.SetSystemPowerState;user32.ExitWindowsEx;user32.SendMessageW', '/f')
            env['WINEDEBUG'] = '+relay'
        self.log_path = os.path.join(SHOTS, 'program.log')
        os.makedirs(SHOTS, exist_ok=True)
        self.log = open(self.log_path, 'w')
        self.process = subprocess.Popen([WINE_RUN, exe], env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def ended(self):
        return self.process.poll() is not None

    def close(self):
        """Ends the program as the taskbar button's Close would, and waits."""
        if not self.ended():
            wine(PROBE, 'close')
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def output(self):
        self.log.flush()
        with open(self.log_path) as log:
            return log.read()


def fresh_start():
    """No program running, no task and no Run value: as on the first start."""
    wine(PROBE, 'close')
    wait_for(lambda: not program_running(), 'an earlier program to end')
    wine('reg', 'delete', TASK_KEY, '/f')
    wine('reg', 'delete', RUN_KEY, '/v', 'SundrevelCN', '/f')
    xdotool('mousemove', 900, 700)


# ---- the tests ----

def test_first_start_shows_the_idle_window_centred_and_registers_at_logon():
    fresh_start()
    program = Program()
    try:
        main = wait_for(main_window, 'the main window')
        left = (SCREEN[0] - MAIN_SIZE[0]) // 2
        top = (SCREEN[1] - MAIN_SIZE[1]) // 2
        assert main['rect'] == (left, top, left + MAIN_SIZE[0], top + MAIN_SIZE[1]), main['rect']
        assert main['region'].startswith('complex'), f'rounded corners: {main["region"]}'
        assert main['owner'] == 'SundrevelUtility', 'owned by the application window'
        assert not taskbar_button_shown(), 'no taskbar button after the first showing'
        kind, data = wait_for(lambda: reg_values(RUN_KEY).get('SundrevelCN'), 'the Run value')
        assert (kind, data) == ('REG_SZ', f'"{windows_path(EXE)}"'), (kind, data)
        assert countdown_hint() is None and 'Sundrevel' in hints(), hints()
        screenshot('main-window-idle')
        xdotool('mousemove', *window_point(main, 248 + 23 + 10, 10 + 4 + 9))  # over btn_stop
        wait_for(lambda: '停止任务' in hints(), "the stop button's hint")
        screenshot('button-hint')

        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')
        stored = reg_values(TASK_KEY)
        assert stored == {'EveryDay': ('REG_DWORD', '0x0'), 'LastTime': ('REG_BINARY', '0' * 16),
                          'Action': ('REG_DWORD', '0x0')}, stored
    finally:
        program.close()


def test_a_stored_every_day_task_starts_in_the_tray_and_counts_down():
    fresh_start()
    now = local_now()
    due = now.replace(microsecond=0) + datetime.timedelta(hours=2) - datetime.timedelta(days=3)
    store_task(1, due, 3)
    program = Program()
    try:
        first = wait_for(countdown_hint, 'the countdown in the tray hint')
        assert re.fullmatch(r'离【关闭显示器】还剩：1:59:\d\d', first), first
        time.sleep(1.2)
        assert countdown_hint() != first, 'the hint changes every second'
        assert main_window() is None, 'no window at start'
        assert not taskbar_button_shown()

        choose_from_tray_menu('显示主窗口')
        main = wait_for(main_window, 'the main window')
        screenshot('main-window-counting-down')
        mouse_over_tray = tray_icon_centre()
        xdotool('mousemove', *mouse_over_tray)
        time.sleep(1.5)
        screenshot('tray-hint')

        click(*window_point(main, 248 + 44 + 10, 10 + 4 + 9))  # btn_close
        wait_for(lambda: main_window() is None, 'the window to hide')
        before = countdown_hint()
        time.sleep(1.2)
        assert countdown_hint() != before, 'the countdown goes on while hidden'

        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')
        stored = reg_values(TASK_KEY)
        expected_due = due + datetime.timedelta(days=3)
        assert abs(date_time_of(stored['LastTime'][1]) - expected_due) < datetime.timedelta(seconds=1), stored
        assert stored['EveryDay'] == ('REG_DWORD', '0x1') and stored['Action'] == ('REG_DWORD', '0x3'), stored
    finally:
        program.close()


def test_a_stored_value_of_the_wrong_type_is_reported_and_kept():
    fresh_start()
    reg_add(TASK_KEY, 'EveryDay', 'REG_DWORD', '1')
    reg_add(TASK_KEY, 'LastTime', 'REG_DWORD', '5')
    reg_add(TASK_KEY, 'Action', 'REG_DWORD', '2')
    program = Program()
    try:
        box = wait_for(dialog, 'the error report')
        assert box['title'] == 'sundrevel' and box['texts'] == ["Invalid data type for 'LastTime'."], box
        screenshot('error-report')
        answer_dialog()
        main = wait_for(main_window, 'the main window')
        assert main['region'] == 'none', 'rectangular, without its rounded region'
        assert tray_window() is None and not hints(), 'no tray icon'
        program.close()
        assert reg_values(TASK_KEY) == {'EveryDay': ('REG_DWORD', '0x1'), 'LastTime': ('REG_DWORD', '0x5'),
                                        'Action': ('REG_DWORD', '0x2')}, 'nothing written over it'
    finally:
        program.close()


def test_a_run_value_that_is_not_text_is_reported_and_left_alone():
    fresh_start()
    reg_add(RUN_KEY, 'SundrevelCN', 'REG_DWORD', '7')
    program = Program()
    try:
        box = wait_for(dialog, 'the error report')
        assert box['texts'] == ["Invalid data type for 'SundrevelCN'."], box
        answer_dialog()
        assert wait_for(main_window, 'the main window')
        assert reg_values(RUN_KEY)['SundrevelCN'] == ('REG_DWORD', '0x7')
    finally:
        program.close()


def test_the_window_is_dragged_by_its_background_with_the_left_button_alone():
    fresh_start()
    program = Program()
    try:
        start = wait_for(main_window, 'the main window')
        drag(window_point(start, 150, 112), window_point(start, 210, 152))
        moved = wait_for(lambda: (w := main_window()) and w['rect'] != start['rect'] and w, 'the window to move')
        expected = (start['rect'][0] + 60 - FIRST_STEP[0], start['rect'][1] + 40 - FIRST_STEP[1])
        assert moved['rect'][:2] == expected, (moved['rect'], expected)

        for what, kwargs in [('over a label', dict(start=(150, 80))),
                             ('with Shift', dict(keys=['shift'])),
                             ('with Ctrl', dict(keys=['ctrl'])),
                             ('with the right button', dict(button=3))]:
            origin = kwargs.pop('start', (150, 112))
            drag(window_point(moved, *origin), window_point(moved, origin[0] + 60, origin[1] + 40), **kwargs)
            time.sleep(0.3)
            now = main_window()
            assert now and now['rect'] == moved['rect'], f'a drag {what} moved the window to {now}'
            xdotool('key', 'Escape')

        click(*window_point(moved, 248 + 44 + 10, 10 + 4 + 9))  # btn_close
        wait_for(lambda: main_window() is None, 'the window to hide')
        choose_from_tray_menu('显示主窗口')
        back = wait_for(main_window, 'the window again')
        assert back['rect'] == moved['rect'], 'it comes back where it was dragged'
    finally:
        program.close()


def test_a_task_falling_due_fires_its_action_and_goes_on_to_the_next_day():
    actions = [
        ('休眠', 2, r'Call KERNEL32\.SetSystemPowerState\((f+),(f+)\)'),
        ('关闭显示器', 3, r'Call user32\.SendMessageW\([0-9a-f]+,00000112,0000f170,00000002\)'),
    ]
    for name, action, call in actions:
        fresh_start()
        due = local_now().replace(microsecond=0) + datetime.timedelta(seconds=5)
        store_task(1, due, action)
        program = Program(trace_power=True)
        try:
            wait_for(countdown_hint, 'the countdown')
            wait_for(lambda: re.search(call, program.output(), re.IGNORECASE), f'the call of {name}', timeout=20)
            assert 'Call USER32.ExitWindowsEx' not in program.output()
            wait_for(lambda: (h := countdown_hint()) and h.startswith(f'离【{name}】还剩：23:59') and h,
                     'the countdown to the next day')
            stored = date_time_of(reg_values(TASK_KEY)['LastTime'][1])
            assert abs(stored - (due + datetime.timedelta(days=1))) < datetime.timedelta(seconds=1), stored
            choose_from_tray_menu('显示主窗口')
            wait_for(main_window, 'the main window')
            screenshot(f'after-firing-{action}')
        finally:
            program.close()
            wine('reg', 'delete', r'HKCU\Software\Wine\Debug', '/v', 'RelayInclude', '/f')


# ---- the settings window ----

CONTROL_LINE = re.compile(r'control class=(\S+) text=(.*?)(?: checked=(\d))?(?: value=(.*?))? rect=(-?\d+),(-?\d+),(-?\d+),(-?\d+)$')


def settings_window():
    return next((w for w in windows() if w['kind'] == 'SundrevelControl' and w['title'] == 'fm_set'), None)


def settings_controls():
    """{text or class: control} of the settings window's system controls."""
    controls = {}
    for line in wine(PROBE, 'controls', 'fm_set').stdout.splitlines():
        match = CONTROL_LINE.match(line)
        if not match:
            continue
        kind, text, checked, value, *rect = match.groups()
        control = dict(kind=kind, text=text, checked=checked == '1', value=value, rect=tuple(map(int, rect)))
        controls.setdefault(text if kind == 'Button' else kind, control)
    return controls


def checked_choices():
    return sorted(text for text, c in settings_controls().items() if c['kind'] == 'Button' and c['checked'])


def centre(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


def click_control(name):
    click(*centre(settings_controls()[name]['rect']))


def open_settings():
    main = wait_for(main_window, 'the main window')
    click(*window_point(main, 248 + 2 + 10, 10 + 4 + 9))  # btn_set
    return wait_for(settings_window, 'the settings window')


def press_start_button(settings):
    click(*window_point(settings, 104 + 50, 322 + 2 + 11))  # btn_set


def type_minutes(text):
    """Types into the minutes field, leaving the focus there."""
    click_control('Edit')
    xdotool('key', 'End', *['BackSpace'] * 6)
    if text:
        xdotool('type', '--delay', 50, text)


def stored_task():
    values = reg_values(TASK_KEY)
    return dict(every_day=values['EveryDay'][1] == '0x1', due=date_time_of(values['LastTime'][1]),
                action=int(values['Action'][1], 16))


def near(moment, expected, seconds=3):
    return abs(moment - expected) < datetime.timedelta(seconds=seconds)


def test_the_settings_window_first_shows_its_defaults_centred_over_the_main_window():
    fresh_start()
    program = Program()
    try:
        main = wait_for(main_window, 'the main window')
        assert not any(w['title'] == 'fm_set' for w in windows(visible_only=False)), 'made when first wanted'
        opened = local_now()
        settings = open_settings()
        assert settings['rect'][:2] == (main['rect'][0] + 10, main['rect'][1] - 94), settings['rect']
        assert settings['region'].startswith('complex'), settings['region']
        assert checked_choices() == sorted(['今天', '指定时间：', '关机']), checked_choices()
        controls = settings_controls()
        assert controls['Edit']['text'] == '30'
        picker = datetime.datetime.strptime(controls['SysDateTimePick32']['value'], '%Y-%m-%d %H:%M:%S')
        assert near(picker, opened + datetime.timedelta(minutes=30), 5), picker
        screenshot('settings-window')

        click(*window_point(settings, 265 + 12, 10 + 12))  # imgbutton3
        wait_for(lambda: settings_window() is None, 'the settings window to close')
        assert not reg_values(TASK_KEY), 'closing changes nothing'
    finally:
        program.close()


def test_a_task_of_some_minutes_is_started_shown_and_cancelled():
    fresh_start()
    program = Program()
    try:
        settings = open_settings()
        click_control('每天')
        click_control('数分钟之后：')
        type_minutes('45')
        pressed = local_now()
        press_start_button(settings)
        wait_for(lambda: settings_window() is None, 'the settings window to close')
        task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task to be stored')
        assert task['every_day'] and task['action'] == 0, task
        assert near(task['due'], pressed + datetime.timedelta(minutes=45)), (task, pressed)
        hint = wait_for(countdown_hint, 'the countdown')
        assert re.fullmatch(r'离【关机】还剩：0:4[45]:\d\d', hint), hint
        screenshot('main-window-armed')

        settings = open_settings()
        assert checked_choices() == sorted(['每天', '数分钟之后：', '关机']), checked_choices()
        picker = settings_controls()['SysDateTimePick32']['value']
        assert picker == task['due'].strftime('%Y-%m-%d %H:%M:%S'), (picker, task['due'])
        screenshot('settings-window-armed')

        press_start_button(settings)  # 取消任务
        time.sleep(1)
        assert settings_window(), 'cancelling leaves the window open'
        assert checked_choices() == sorted(['每天', '数分钟之后：', '关机']), 'the choices stay'
        assert not stored_task()['every_day'], 'a cancelled every-day task does not come back'
        screenshot('cancelled')
        before = countdown_hint()
        time.sleep(1.2)
        assert countdown_hint() == before, 'the countdown stopped; the hint keeps its last text'
    finally:
        program.close()


def test_minutes_typed_but_not_confirmed_are_brought_into_range():
    fresh_start()
    program = Program()
    try:
        for typed, minutes in [('2', 5), ('1000', 360), ('+-', 5), ('', 5)]:
            settings = open_settings()
            click_control('数分钟之后：')
            type_minutes(typed)
            pressed = local_now()
            press_start_button(settings)
            wait_for(lambda: settings_window() is None, 'the settings window to close')
            task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
            assert near(task['due'], pressed + datetime.timedelta(minutes=minutes)), (typed, task, pressed)
            choose_from_tray_menu('停止任务')
            time.sleep(0.5)
            wine('reg', 'delete', TASK_KEY, '/f')
    finally:
        program.close()


def test_a_clock_time_already_past_today_is_due_tomorrow():
    fresh_start()
    program = Program()
    try:
        settings = open_settings()
        picker = settings_controls()['SysDateTimePick32']
        click(picker['rect'][0] + 8, centre(picker['rect'])[1])  # the hour
        xdotool('key', 'Down')  # 30 minutes ahead, less an hour: half an hour ago
        shown = datetime.datetime.strptime(settings_controls()['SysDateTimePick32']['value'], '%Y-%m-%d %H:%M:%S')
        press_start_button(settings)
        task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
        today = local_now().date()
        expected = datetime.datetime.combine(today, shown.time()) + datetime.timedelta(days=1)
        assert near(task['due'], expected, 1), (task, expected)
    finally:
        program.close()


def test_ending_the_program_while_the_settings_window_is_open():
    fresh_start()
    program = Program()
    try:
        open_settings()
        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')
        assert reg_values(TASK_KEY)['EveryDay'] == ('REG_DWORD', '0x0'), 'the task was stored'
    finally:
        program.close()


def test_the_settings_window_is_dragged_and_comes_back_there():
    fresh_start()
    program = Program()
    try:
        settings = open_settings()
        drag(window_point(settings, 60, 20), window_point(settings, 110, 50))  # by the title
        moved = wait_for(lambda: (w := settings_window()) and w['rect'] != settings['rect'] and w, 'a move')
        drag(window_point(moved, 10, 300), window_point(moved, 40, 320))  # by the body
        moved = wait_for(lambda: (w := settings_window()) and w['rect'] != moved['rect'] and w, 'a second move')
        click(*window_point(moved, 265 + 12, 10 + 12))
        wait_for(lambda: settings_window() is None, 'the window to close')
        again = open_settings()
        assert again['rect'] == moved['rect'], (again['rect'], moved['rect'])
    finally:
        program.close()


def test_near_midnight_a_clock_time_means_its_next_occurrence():
    # Local time reads 23:45 when the session's zone is that far from UTC.
    utc = datetime.datetime.utcnow()
    seconds = (datetime.datetime.combine(utc.date(), datetime.time(23, 45)) - utc).total_seconds()
    offset = -int(-seconds // 60) % (24 * 60)  # whole minutes, rounded up
    hours, minutes = divmod(offset, 60)
    restart_session({'TZ': f'XST-{hours}:{minutes:02d}'})
    global local_now
    real_now = local_now
    local_now = lambda: datetime.datetime.utcnow() + datetime.timedelta(hours=hours, minutes=minutes)
    try:
        fresh_start()
        program = Program()
        try:
            now = local_now()
            assert now.hour == 23 and 45 <= now.minute < 50, now
            tomorrow = now.date() + datetime.timedelta(days=1)

            settings = open_settings()
            shown = settings_controls()['SysDateTimePick32']['value']
            assert shown.startswith(tomorrow.strftime('%Y-%m-%d 00:1')), shown  # 30 minutes ahead
            press_start_button(settings)  # the picker untouched
            task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
            assert task['due'].strftime('%Y-%m-%d %H:%M:%S') == shown, (task, shown)

            settings = open_settings()
            press_start_button(settings)  # cancel
            picker = settings_controls()['SysDateTimePick32']
            minute = int(picker['value'][14:16])
            click(picker['rect'][0] + 8, centre(picker['rect'])[1])  # the hour: 0 -> 23
            xdotool('key', 'Down')
            xdotool('key', 'Right', *['Up'] * (50 - minute))  # the minutes -> 50
            shown = settings_controls()['SysDateTimePick32']['value']
            assert shown.startswith(tomorrow.strftime('%Y-%m-%d') + ' 23:50'), shown
            screenshot('settings-window-near-midnight')
            press_start_button(settings)
            task = wait_for(lambda: (t := stored_task()) and t['due'].hour == 23 and t, 'the new task')
            assert task['due'].date() == now.date() and task['due'].strftime('%H:%M') == '23:50', \
                'due today at 23:50, though the picker was dated tomorrow'
        finally:
            program.close()
    finally:
        local_now = real_now
        restart_session({})


def picker_value():
    return datetime.datetime.strptime(settings_controls()['SysDateTimePick32']['value'], '%Y-%m-%d %H:%M:%S')


def set_picker(target):
    """Sets the picker's clock time field by field with the arrow keys; each
    field wraps on its own, and the date stays."""
    shown = picker_value()
    rect = settings_controls()['SysDateTimePick32']['rect']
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


def test_the_road_of_a_typical_task():
    """An every-day shutdown a few seconds ahead, chosen in the settings; it
    happens; at the next logon Sundrevel comes back in the tray, counting
    down to the same time tomorrow."""
    fresh_start()
    program = Program()
    try:
        main = wait_for(main_window, 'the main window')
        click(*window_point(main, 248 + 44 + 10, 10 + 4 + 9))  # btn_close: into the tray
        wait_for(lambda: main_window() is None, 'the window to hide')
        choose_from_tray_menu('显示主窗口', shot='tray-menu')
        wait_for(main_window, 'the window from the tray')
        screenshot('road-1-main-window')

        settings = open_settings()
        click_control('每天')
        target = local_now().replace(microsecond=0) + datetime.timedelta(seconds=25)
        shown = set_picker(target)
        assert shown.time() == target.time(), (shown, target)
        assert checked_choices() == sorted(['每天', '指定时间：', '关机']), checked_choices()
        screenshot('road-2-settings')
        screenshot('settings-window', settings['rect'])
        press_start_button(settings)
        wait_for(lambda: settings_window() is None, 'the settings window to close')
        task = wait_for(lambda: reg_values(TASK_KEY) and stored_task(), 'the task')
        assert task['every_day'] and task['action'] == 0 and near(task['due'], target, 1), task

        first = wait_for(countdown_hint, 'the countdown')
        assert re.fullmatch(r'离【关机】还剩：0:00:\d\d', first), first
        time.sleep(1.2)
        assert countdown_hint() != first, 'counting down'
        screenshot('road-3-counting-down')
        screenshot('main-window', wait_for(main_window, 'the main window')['rect'])

        # The forced shutdown ends every program of the Wine prefix.
        wait_for(program.ended, 'the shutdown', timeout=60)
        screenshot('road-4-after-shutdown')
    finally:
        program.close()

    # The next logon runs the Run values. What it starts keeps running: it
    # must not hold on to our output.
    subprocess.run([WINE_RUN, 'wineboot'], env=ENV, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)
    try:
        hint = wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关机】还剩：23:59') and h,
                        'Sundrevel back in the tray, counting down to tomorrow', timeout=30)
        assert main_window() is None, 'it starts in the tray'
        screenshot('road-5-next-logon')
    finally:
        wine(PROBE, 'close')
        wait_for(lambda: not program_running(), 'the program to end')
    stored = stored_task()
    assert stored['every_day'] and stored['action'] == 0, stored


def test_tasks_that_are_not_armed_again_at_the_next_start():
    # A today-only task, due later today.
    fresh_start()
    store_task(0, local_now() + datetime.timedelta(hours=1), 0)
    program = Program()
    try:
        wait_for(main_window, 'the window: nothing is resumed')
        time.sleep(1.2)
        assert countdown_hint() is None, 'no countdown'
    finally:
        program.close()

    # An every-day task, cancelled.
    fresh_start()
    store_task(1, local_now() + datetime.timedelta(hours=1), 0)
    program = Program()
    try:
        wait_for(countdown_hint, 'the resumed every-day task')
        choose_from_tray_menu('停止任务')
        time.sleep(0.5)
        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')
    finally:
        program.close()
    program = Program()
    try:
        wait_for(main_window, 'the window: the cancelled task stays cancelled')
        time.sleep(1.2)
        assert countdown_hint() is None, 'no countdown'
    finally:
        program.close()


def test_the_installer_installs_runs_and_uninstalls_cleanly():
    fresh_start()
    users = os.path.join(ENV['WINEPREFIX'], 'drive_c', 'users')
    installed = lambda: glob.glob(os.path.join(users, '*', 'AppData', 'Local', 'Programs', 'Sundrevel', '*'))
    shortcut = lambda: glob.glob(os.path.join(users, '*', 'AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu',
                                              'Programs', 'Sundrevel', 'Sundrevel.lnk'))
    uninstall_key = r'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sundrevel'
    run(WINE_RUN, os.environ['SUNDREVEL_INSTALLER'], '/S', timeout=120)
    files = sorted(os.path.basename(path) for path in installed())
    assert files == ['sundrevel.exe', 'uninstall.exe'], files
    assert shortcut(), 'a Start-menu entry'
    assert reg_values(uninstall_key)['DisplayName'] == ('REG_SZ', 'Sundrevel')

    exe = next(path for path in installed() if path.endswith('sundrevel.exe'))
    program = Program(exe=exe)
    try:
        wait_for(main_window, 'the installed program')
        kind, data = wait_for(lambda: reg_values(RUN_KEY).get('SundrevelCN'), 'the Run value')
        assert data == f'"{windows_path(exe)}"', data
        screenshot('installed')
        uninstaller = os.path.join(os.path.dirname(exe), 'uninstall.exe')
        run(WINE_RUN, uninstaller, '/S', timeout=120)  # the program still runs: it is asked to end
        wait_for(lambda: not installed(), 'the program to be removed', timeout=30)
        wait_for(program.ended, 'the running program to end')
    finally:
        program.close()
    assert not shortcut(), 'the Start-menu entry is gone'
    assert 'SundrevelCN' not in reg_values(RUN_KEY), 'the Run value is gone'
    assert not reg_values(TASK_KEY) and not reg_values(uninstall_key), 'no registry key is left'


def main():
    tests = [(name, test) for name, test in globals().items() if name.startswith('test_')]
    if ONLY:
        tests = [(name, test) for name, test in tests if any(part in name for part in ONLY)]
    passed = failed = 0
    for name, test in tests:
        started = time.monotonic()
        try:
            test()
            passed += 1
            print(f'PASS {name} ({time.monotonic() - started:.1f} s)', flush=True)
        except Exception:
            failed += 1
            print(f'FAIL {name}', flush=True)
            traceback.print_exc()
            screenshot('failed-' + name)
    print(f'{passed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
