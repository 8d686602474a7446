"""What the screen shows, as the probe and screenshots read it: the
program's windows, the tray's hints and balloons, message boxes, and the
main window's labels read by OCR. The virtual screen is 1024 x 768.
"""

import os
import re
import time

from session import config, probe, run, wait_for


SCREEN = (1024, 768)
MAIN_SIZE = (323, 175)

# Points of the main window's client area that a person clicks, named once.
MAIN_POINTS = {
    'btn_set': (248 + 2 + 10, 10 + 4 + 9),
    'btn_stop': (248 + 23 + 10, 10 + 4 + 9),
    'btn_close': (248 + 44 + 10, 10 + 4 + 9),
    'background': (150, 112),
    'label': (150, 80),  # lb_lasttime
}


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


def clock_text(moment):
    """A clock time as the test prefix's time format shows it: H:mm:ss."""
    return f'{moment.hour}:{moment:%M:%S}'
