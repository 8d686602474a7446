"""The list of every task ("全部任务"): opened from the tray menu, its rows
read back by OCR, driven by the keys, at 96 and at 144 DPI."""

import re
import time

from session import run, wait_for
from screen import SHOT_MARGIN, ocr, read_until, screenshot, windows
from hands import MENU_BORDER, TRAY_MENU_ARMED, click, tray_icon_centre, tray_menu_window
from program import Program, command, fresh_start
from for_everyone import HIGH_DPI, press, session_with

LIST_TITLE = '全部任务'
LIST_SIZE = (560, 334)  # at 96 DPI
LIST_AREA = (16, 41 + 14, 544, 41 + 14 + 190)  # the list control, in the window's client area
HISTORY_BUTTON = (448 + 48, 41 + 216 + 11)  # its middle, at the far right under the list
HEADER_HEIGHT, ROW_HEIGHT = 22, 17  # roughly, at 96 DPI: the first row's middle lies below the header


def open_list_from_tray_menu():
    """Right-click on the icon and click the list's item of the menu of an
    armed task, its items as high as the menu's font makes them at this DPI."""
    click(*tray_icon_centre(), button=3)
    menu = wait_for(tray_menu_window, 'the tray menu')
    time.sleep(0.3)
    left, top, _, bottom = menu['rect']
    item_height = (bottom - top - 2 * MENU_BORDER) / len(TRAY_MENU_ARMED)
    click(left + 60, round(top + MENU_BORDER + item_height * (TRAY_MENU_ARMED.index('全部任务…') + 0.5)))
    wait_for(lambda: tray_menu_window() is None, 'the tray menu to close')


def scaled_by(dpi):
    return lambda length: (length * dpi + 48) // 96


def list_window():
    return next((w for w in windows() if w['kind'] == 'SundrevelControl' and w['title'] == LIST_TITLE), None)


def named_settings_window(name):
    return next((w for w in windows() if w['kind'] == 'SundrevelControl' and name in w['title']), None)


def listed():
    """What /list says: each task's name and whether it is armed."""
    code, out = command('/list')
    lines = {}
    for line in out.splitlines():
        name, _, status = line.partition('：')
        lines[name] = '还剩' in status
    return lines


def read_rows(window, scale, name):
    """The list's rows as tesseract reads them, a line each."""
    x0, y0, x1, y1 = map(scale, LIST_AREA)
    left, top = window['rect'][:2]
    shot = screenshot(name, (left + x0, top + y0, left + x1, top + y1))
    crop = shot + '.ocr.png'
    run('convert', shot, '-colorspace', 'Gray', '-resize', '300%', '-bordercolor', 'white', '-border', '30', crop,
        check=True)
    text = run('tesseract', crop, '-', '--psm', '6', '-l', 'eng+chi_sim').stdout
    return [line for line in text.splitlines() if line.strip()]


def rows_with(window, scale, name, names):
    """The rows read until exactly these task names show, or the time is up."""
    deadline = time.monotonic() + 10
    while True:
        rows = read_rows(window, scale, name)
        shown = [task for task in ('Bedtime', 'Reading') if any(task in row for row in rows)]
        if shown == names or time.monotonic() > deadline:
            return rows, shown
        time.sleep(0.5)


def read_title(window, scale, name):
    """The title bar's text, as tesseract reads it."""
    left, top, right, _ = window['rect']
    shot = screenshot(name, window['rect'])
    return ocr(shot, (SHOT_MARGIN + scale(60), SHOT_MARGIN + scale(6), SHOT_MARGIN + right - left - scale(60),
                      SHOT_MARGIN + scale(34)), language='chi_sim+eng')


def drive_the_list(scale, shots):
    fresh_start()
    with Program():
        for args in (['/shutdown', '/at', '23:00', '/name', 'Bedtime'],
                     ['/sleep', '/at', '23:30', '/everyday', '/name', 'Reading']):
            code, out = command(*args)
            assert code == 0, (args, code, out)
        assert listed() == {'Bedtime': True, 'Reading': True}, listed()

        open_list_from_tray_menu()
        window = wait_for(list_window, 'the list window')
        left, top, right, bottom = window['rect']
        assert (right - left, bottom - top) == tuple(map(scale, LIST_SIZE)), window['rect']
        rows, shown = rows_with(window, scale, f'{shots}-two-rows', ['Bedtime', 'Reading'])
        assert shown == ['Bedtime', 'Reading'], rows
        assert re.search(r'23[:.]00', rows[1 if len(rows) > 2 else 0]) or any('23:00' in row for row in rows), rows
        screenshot(shots, window['rect'])

        # The first row clicked, the second reached with the arrow and turned off.
        x0, y0 = LIST_AREA[:2]
        click(left + scale(x0 + 40), top + scale(y0 + HEADER_HEIGHT + ROW_HEIGHT // 2 + 2))
        press('Down', 'space')
        wait_for(lambda: listed() == {'Bedtime': True, 'Reading': False}, 'Space to turn Reading off')
        press('Up', 'Down', 'space')
        wait_for(lambda: listed() == {'Bedtime': True, 'Reading': True}, 'Space to turn Reading on again')

        press('Delete')
        wait_for(lambda: listed() == {'Bedtime': True}, 'Delete to remove Reading')
        rows, shown = rows_with(window, scale, f'{shots}-one-row', ['Bedtime'])
        assert shown == ['Bedtime'], rows

        press('Return')
        settings = wait_for(lambda: named_settings_window('Bedtime'), 'the settings window of Bedtime')
        assert settings['title'] == '任务设置：Bedtime', settings['title']
        title = read_until(lambda: read_title(settings, scale, f'{shots}-settings'), lambda read: 'Bedtime' in read)
        assert 'Bedtime' in title, title
        press('Escape')
        wait_for(lambda: named_settings_window('Bedtime') is None, 'the settings window to close')

        # The history in the list's place, newest first, and the tasks again.
        click(left + scale(HISTORY_BUTTON[0]), top + scale(HISTORY_BUTTON[1]))
        rows = read_until(lambda: read_rows(window, scale, f'{shots}-history'),
                          lambda read: any('已设置' in row or '已停止' in row for row in read))
        assert any('Reading' in row for row in rows) and any('Bedtime' in row for row in rows), rows
        screenshot(f'{shots}-history', window['rect'])
        click(left + scale(HISTORY_BUTTON[0]), top + scale(HISTORY_BUTTON[1]))
        rows, shown = rows_with(window, scale, f'{shots}-tasks-again', ['Bedtime'])
        assert shown == ['Bedtime'], rows
        press('Escape')
        wait_for(lambda: list_window() is None, 'Esc to close the list')
        assert listed() == {'Bedtime': True}, 'closing changes nothing'
        command('/cancel', '/all')


def test_the_list_shows_every_task_and_its_keys_turn_off_delete_and_edit():
    drive_the_list(scaled_by(96), 'task-list')


def test_at_144_dpi_the_list_is_half_as_large_again():
    with session_with(SUNDREVEL_DPI=str(HIGH_DPI)):
        drive_the_list(scaled_by(HIGH_DPI), 'high-dpi-task-list')
