"""For everyone: the keyboard alone, a screen reader, English where Chinese is
not the language, and a screen of 144 DPI. The last two start the session
anew with another language or DPI, so these scenarios have a session of
their own."""

import contextlib
import datetime
import os
import re
import time

from session import ROOT, Skipped, local_now, probe, run, session, wait_for
from screen import (ACTION_LABELS, LABEL_AREAS, MAIN_POINTS, MAIN_SIZE, SHOT_MARGIN, countdown_hint, hint_seconds,
                    hints, likeliest, main_window, ocr, read_label, read_until, screenshot, warning_window)
from hands import click, close_tray_menu, tray_icon_centre, tray_menu_window, xdotool
from settings import (SETTINGS_BOTTOM_BAR, SETTINGS_CAPTIONS, SETTINGS_HEIGHT, checked_choices, open_settings,
                      read_settings_captions, settings_controls, settings_point, settings_window)
from record import TASK_KEY, date_time_of, near, reg_values
from program import Program, command, fresh_start, screen_readers_reach_other_processes

SKIN = os.path.join(ROOT, 'resources', 'skin')


def focused():
    """The title of the window that has the keyboard."""
    return run('xdotool', 'getwindowfocus', 'getwindowname').stdout.strip()


def wait_for_keyboard(title):
    wait_for(lambda: focused() == title, f'{title} to have the keyboard')


def press(*keys):
    xdotool('key', '--delay', 150, *keys)


@contextlib.contextmanager
def session_with(**settings):
    """The session started anew with other settings (SUNDREVEL_UI_LOCALE,
    SUNDREVEL_DPI), and as before afterwards."""
    session.restart(settings)
    try:
        yield
    finally:
        session.restart({})


def in_window_shot(area):
    """An area of a window's client area (left, top, right, bottom) in a
    screenshot of the window."""
    return tuple(value + SHOT_MARGIN for value in area)


def test_the_keyboard_alone_arms_a_task_stops_it_and_hides_the_window():
    fresh_start()
    with Program():
        main = wait_for(main_window, 'the main window')
        wait_for_keyboard('fm_main')
        press('Tab')  # the settings button
        if screen_readers_reach_other_processes():
            assert focused_name('fm_main') == '设置', 'a screen reader names the button as the focus comes to it'
        else:
            print('skipped: the focus as a screen reader finds it (this Wine passes no accessible object '
                  'from one process to another)', flush=True)
        screenshot('keyboard-main-window', main['rect'])
        press('Return')
        wait_for(settings_window, 'the settings window')
        wait_for_keyboard('fm_set')
        press('Escape')
        wait_for(lambda: settings_window() is None, 'Esc to close the settings window')
        assert countdown_hint() is None and not reg_values(TASK_KEY), 'closed without a change'

        # The focus is back where it was, on the settings button; Space presses it.
        wait_for_keyboard('fm_main')
        press('space')
        settings = wait_for(settings_window, 'the settings window again')
        wait_for_keyboard('fm_set')
        # Each painted button's stand-in is where the button is: screen
        # readers point there.
        stand_ins = {c['text']: c['rect'] for c in settings_controls().values() if c['kind'] == 'SundrevelButton'}
        for name, button in [('关闭窗口', 'imgbutton3'), ('开始任务', 'btn_set')]:
            (x, y), (left, top) = settings_point(settings, button), stand_ins[name][:2]
            assert 0 <= x - left <= 60 and 0 <= y - top <= 20, (name, (left, top), (x, y))
        # Today; the clock time, and Down to minutes from now; its minutes.
        press('Tab', 'Tab', 'Down', 'Tab', 'End', 'BackSpace', 'BackSpace', 'BackSpace', '7')
        assert '数分钟之后：' in checked_choices(), checked_choices()
        screenshot('keyboard-settings-window', settings['rect'])
        pressed = local_now()
        press('Return')
        wait_for(lambda: settings_window() is None, 'Enter to start the task')
        hint = wait_for(countdown_hint, 'the countdown')
        assert hint.startswith('离【关机】') and abs(hint_seconds(hint) - 7 * 60) <= 3, hint
        due = date_time_of(reg_values(TASK_KEY)['LastTime'][1])
        assert near(due, pressed + datetime.timedelta(minutes=7)), due

        # In the main window again: on to the stop button, Enter, then Esc.
        wait_for_keyboard('fm_main')
        press('Tab', 'Return')
        wait_for(lambda: countdown_hint() is None, 'the stop button to end the task')
        assert (shown := read_label('lb_action', '任务未设置')) == '任务未设置', shown
        press('Escape')
        wait_for(lambda: main_window() is None, 'Esc to hide the main window')


ACCESSIBLE_LINE = re.compile(r'(\d+) (.*?) name=(.*?) value=(.*?) action=(.*)$')


def accessible(title):
    """What a screen reader finds in a window: the window's client area and
    its children, each (role, name, value, default action)."""
    found = [ACCESSIBLE_LINE.match(line) for line in probe('accessible', title).stdout.splitlines()]
    return [match.group(2, 3, 4, 5) for match in found if match and match.group(1) in '01']


def focused_name(title):
    """The name a screen reader finds for the control with the keyboard focus."""
    found = [ACCESSIBLE_LINE.match(line) for line in probe('focused', title).stdout.splitlines()]
    return next((match.group(3) for match in found if match), None)


def test_a_screen_reader_finds_the_main_windows_texts_and_buttons():
    fresh_start()
    if not screen_readers_reach_other_processes():
        raise Skipped('this Wine passes no accessible object from one process to another')
    with Program():
        wait_for(main_window, 'the main window')
        assert accessible('fm_main') == [
            ('客户端', 'Sundrevel', '', ''),
            ('静态文本', '系统将于', '00:00:00', ''),
            ('静态文本', '任务未设置', '', ''),
            ('静态文本', '剩余时间： 00:00', '00:00:00', ''),
            ('按钮', '设置', '', '按下'),
            ('按钮', '停止任务', '', '按下'),
            ('按钮', '关闭窗口', '', '按下'),
        ], accessible('fm_main')

        assert command('/displayoff', '/in', '45')[0] == 0
        _, _, action, time_left, *_ = wait_for(lambda: (items := accessible('fm_main'))[3][2] != '00:00:00' and items,
                                               'the time left to be told')
        assert action[1] == '关闭显示器', action
        assert re.fullmatch(r'剩余时间： 0:4[45]', time_left[1]) and re.fullmatch(r'0:4[45]:\d\d', time_left[2]), \
            time_left

        # The warning window is an alert, with its words and buttons.
        assert command('/sleep', '/in', '5')[0] == 0
        wait_for(warning_window, 'the warning window')
        items = wait_for(lambda: accessible('fm_warn'), 'the warning window to be read')
        assert items[0][0] == '警告', items
        assert items[1][1] == 'Sundrevel：即将休眠' and items[2][1].startswith('计算机将于'), items
        assert [item[1] for item in items if item[0] == '按钮'] == ['推迟 10 分钟', '推迟 1 小时', '停止任务', '关闭窗口'], items
        assert command('/cancel')[0] == 0


# Where the main window's texts stand in its client area (96 DPI).
ENGLISH_LABEL_AREAS = {
    'Label2': (26, 68, 92, 92),
    'lb_action': (228, 68, 316, 92),
    'Label3': (18, 136, 110, 160),
}
SETTINGS_TITLE_AREA = (110, 6, 193, 34)  # its caption's room, and a little more
ENGLISH_MENU = ['Feedback', 'Stop task', 'Postpone 10 minutes', 'Postpone 30 minutes', 'Postpone 1 hour',
                'All tasks…', 'Show window', 'Exit']
MENU_ICON_BAR = 24


def countdown_hint_in_english():
    return next((hint for hint in hints() if hint.startswith('Shut down in ')), None)


def with_ellipsis(lines):
    """Tesseract's English reads a closing "…" as ":", "." or "...": each
    such end is the ellipsis."""
    return [re.sub(r'(…|\.\.\.|[:.])$', '…', line) for line in lines]


def ocr_lines(path, area):
    """The lines of English text in an area of a screenshot."""
    left, top, right, bottom = area
    crop = path + '.ocr.png'
    run('convert', path, '-crop', f'{right - left}x{bottom - top}+{left}+{top}', '+repage', '-colorspace', 'Gray',
        '-resize', '300%', '-bordercolor', 'white', '-border', '30', crop, check=True)
    lines = run('tesseract', crop, '-', '--psm', '6', '-l', 'eng').stdout.splitlines()
    return [line.strip() for line in lines if line.strip()]


def test_outside_chinese_every_text_is_english():
    with session_with(SUNDREVEL_UI_LOCALE='en_US.UTF-8'):
        fresh_start()
        with Program():
            main = wait_for(main_window, 'the main window')
            assert 'Sundrevel' in hints(), hints()
            code, text = command('/shutdown', '/in', '30')
            assert code == 0 and re.fullmatch(r'Shut down, Today, [^;]+; 0:(29:5\d|30:00) left\.', text), text
            hint = wait_for(countdown_hint_in_english, 'the countdown in English')
            assert re.fullmatch(r'Shut down in 0:29:5\d', hint), hint

            def labels():
                shot = screenshot('english-main-window', main['rect'])
                return {name: ocr(shot, in_window_shot(area), language='eng') for name, area in ENGLISH_LABEL_AREAS.items()}
            expected = {'Label2': 'Due at', 'lb_action': 'Shut down', 'Label3': 'Time left:'}
            assert (read := read_until(labels, expected)) == expected, read

            click(*tray_icon_centre(), button=3)
            menu = wait_for(tray_menu_window, 'the tray menu')
            left, top, right, bottom = menu['rect']
            lines = read_until(lambda: with_ellipsis(ocr_lines(screenshot('english-tray-menu', menu['rect']),
                                                               in_window_shot((MENU_ICON_BAR, 0, right - left,
                                                                               bottom - top)))),
                               ENGLISH_MENU)
            assert lines == ENGLISH_MENU, lines
            close_tray_menu()

            settings = open_settings()
            buttons = [control['text'] for control in settings_controls().values() if control['kind'] == 'Button']
            assert buttons[:4] == ['&Today', '&Every day', '&Workdays', '&On:'], buttons
            title = read_until(lambda: ocr(screenshot('english-settings-window', settings['rect']),
                                           in_window_shot(SETTINGS_TITLE_AREA), language='eng'), 'Settings')
            assert title == 'Settings', title
            press('Escape')

            # The warning window, five minutes before a sleep.
            assert command('/sleep', '/in', '5')[0] == 0
            warning = wait_for(warning_window, 'the warning window')
            expected = {'title': 'Sundrevel: Sleep soon', 'postpone10': 'Postpone 10 minutes',
                        'postpone60': 'Postpone 1 hour', 'stop': 'Stop task'}

            def warning_words():
                shot = screenshot('english-warning-window', warning['rect'])
                return {name: ocr(shot, in_window_shot(area), language='eng')
                        for name, area in ENGLISH_WARNING_AREAS.items()}
            assert (read := read_until(warning_words, expected)) == expected, read
            assert command('/cancel')[0] == 0


# The warning window's title and its band of buttons.
ENGLISH_WARNING_AREAS = {'title': (10, 2, 300, 30), 'postpone10': (13, 107, 127, 127),
                         'postpone60': (137, 107, 251, 127), 'stop': (261, 107, 375, 127)}

HIGH_DPI = 144


def scaled(length):
    """A length of the 96-DPI layout at 144 DPI, rounded as the program does."""
    return (length * HIGH_DPI + 48) // 96


# Parts of the main window where only its background shows, at 150 %
# (left, top, width, height): the top edge, the left edge, the room beside
# the title and the bottom band.
BACKGROUND_AREAS = [(100, 2, 300, 6), (2, 100, 12, 40), (200, 6, 160, 50), (4, 190, 30, 40)]


def differing_pixels(shown, picture, area):
    """How many pixels of an area differ between a picture of the window and
    a skin picture laid on black, as the desktop shows it through."""
    left, top, width, height = area
    crops = []
    for name, source in (('shown', shown), ('picture', picture)):
        crop = f'{shown}.{name}.png'
        run('convert', source, '-background', 'black', '-flatten', '-crop', f'{width}x{height}+{left}+{top}',
            '+repage', crop, check=True)
        crops.append(crop)
    return int(float(run('compare', '-metric', 'AE', '-fuzz', '4%', *crops, 'null:').stderr.split()[0]))


def read_high_dpi_label(shot, name):
    area = in_window_shot(tuple(map(scaled, LABEL_AREAS[name])))
    if name == 'lb_action':
        return likeliest(ocr(shot, area), ACTION_LABELS)
    return ocr(shot, area, digits=True).replace(' ', '')


def test_at_144_dpi_the_windows_are_half_as_large_again_with_the_pictures_drawn_for_150_percent():
    with session_with(SUNDREVEL_DPI=str(HIGH_DPI)):
        fresh_start()
        with Program():
            main = wait_for(main_window, 'the main window')
            left, top, right, bottom = main['rect']
            width, height = scaled(MAIN_SIZE[0]), scaled(MAIN_SIZE[1])
            edge = scaled(1)
            assert (right - left, bottom - top) == (width, height), main['rect']
            assert main['region'] == f'complex:{edge},{edge},{width - 1},{height - edge - 1}', main['region']
            xdotool('mousemove', 900, 700)
            # A window just shown may not have painted yet: read it again a
            # few times before taking what it shows as its answer.
            expected, deadline = ['00:00:00', '任务未设置', '00:00:00'], time.monotonic() + 10
            while True:
                shot = screenshot('high-dpi-main-window', main['rect'])
                read = [read_high_dpi_label(shot, name) for name in LABEL_AREAS]
                if read == expected or time.monotonic() > deadline:
                    break
                time.sleep(0.5)
            assert read == expected, read

            window = f'{shot}.window.png'
            run('convert', shot, '-crop', f'{width}x{height}+{SHOT_MARGIN}+{SHOT_MARGIN}', '+repage', window,
                check=True)
            drawn = os.path.join(SKIN, 'main_background@150.png')
            assert [differing_pixels(window, drawn, area) for area in BACKGROUND_AREAS] == [0] * 4
            stretched = f'{shot}.stretched.png'
            run('convert', os.path.join(SKIN, 'main_background.png'), '-filter', 'Triangle', '-resize',
                f'{width}x{height}!', stretched, check=True)
            assert any(differing_pixels(window, stretched, area) for area in BACKGROUND_AREAS), \
                'the 150 % drawing, not the 100 % one stretched'

            x, y = MAIN_POINTS['btn_set']
            click(left + scaled(x), top + scaled(y))
            settings = wait_for(settings_window, 'the settings window')
            left, top, right, bottom = settings['rect']
            assert (right - left, bottom - top) == (scaled(303), scaled(SETTINGS_HEIGHT)), settings['rect']
            x, y = scaled(104 + 6), scaled(SETTINGS_BOTTOM_BAR + 2 + 3)

            def start_button_read():
                shot = screenshot('high-dpi-settings-window', settings['rect'])
                caption = ocr(shot, in_window_shot((x, y, x + scaled(88), y + scaled(16))))
                return likeliest(caption, ['开始任务', '取消任务']) == '开始任务'
            wait_for(start_button_read, "the start button's caption")
            expected = {caption: caption for caption in SETTINGS_CAPTIONS}
            assert read_until(lambda: read_settings_captions(settings, scaled), expected) == expected
            press('Escape')
