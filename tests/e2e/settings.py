"""The settings window: its controls as the probe reads them, its captions
by OCR, and a task chosen in it as a person chooses one.
"""

import datetime
import re

from session import local_now, probe, wait_for
from screen import SHOT_MARGIN, likeliest, main_window, ocr, read_until, screenshot, windows
from hands import click, main_point, window_point, xdotool


# Points of the settings window's client area that a person clicks.
SETTINGS_HEIGHT = 578  # at 96 DPI: it grows by a row with each kind of trigger and each two actions
SETTINGS_BOTTOM_BAR = SETTINGS_HEIGHT - 41  # where the settings window's bottom bar starts: its height less the bar's
SETTINGS_POINTS = {
    'btn_set': (104 + 50, SETTINGS_BOTTOM_BAR + 2 + 11),  # 开始任务 / 取消任务
    'imgbutton3': (265 + 12, 10 + 12),     # close
    'title': (60, 20),
    'body': (10, 300),
}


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


def settings_point(window, name):
    return window_point(window, *SETTINGS_POINTS[name])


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
