"""What a person does: the mouse and keys through xdotool, the tray icon's
menu, a message box answered.
"""

import time

from session import run, wait_for
from screen import MAIN_POINTS, dialog, screenshot, tray_window, windows


def xdotool(*args):
    run('xdotool', *map(str, args), check=True)


def click(x, y, button=1):
    xdotool('mousemove', x, y, 'sleep', 0.2, 'click', button)


def window_point(window, x, y):
    """A point of the window's client area, on the screen."""
    return window['rect'][0] + x, window['rect'][1] + y


def main_point(window, name):
    return window_point(window, *MAIN_POINTS[name])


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


TRAY_MENU = ['意见反馈', '停止任务', '全部任务…', '显示主窗口', '退出程序']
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
