"""The command line, and the task an administrator sets by policy."""

import contextlib
import datetime
import os
import re
import subprocess
import tempfile
import time

from session import WINE_RUN, config, local_now, session, wait_for, windows_path, wine
from screen import balloon, countdown_hint, dialog, main_window, screenshot, windows
from hands import (MENU_BORDER, MENU_ITEM_HEIGHT, TRAY_MENU_EVERY_DAY, answer_dialog, choose_from_tray_menu, click,
                   main_point, open_tray_menu, tray_menu_window)
from settings import open_settings, settings_point, settings_window, start_minutes_task
from record import (TASK_KEY, TASK_PATH, date_time_of, near, reg_add, reg_values, remove_policy, set_policy,
                    store_task, stored_details, task_values)
from program import (Program, command, end_session_during, fresh_start, program_running, run_to_its_end,
                     store_every_day_task)

def test_each_form_of_the_command_line_answers_with_its_exit_code():
    fresh_start()
    assert command('/status') == (1, 'Sundrevel 没有在运行，没有任务。')
    code, text = command('/?')
    assert code == 0 and text.startswith('用法：') and '/postpone' in text, text

    # A task the copy started for it refuses leaves nothing running.
    code, text = command('/shutdown', '/afterexit', 'nosuch.exe')
    assert code == 2 and '没有正在运行的 nosuch.exe' in text, (code, text)
    wait_for(lambda: not program_running(), 'the copy started for a refused task to end')

    # No copy runs: one starts by itself, hidden in the tray with the task,
    # and the command answers and ends at once.
    started = time.monotonic()
    code, text = command('/sleep', '/at', '23:30', '/workdays')
    assert code == 0 and text.startswith('工作日 23:30:00 休眠，还剩'), (code, text)
    assert time.monotonic() - started < 20, 'the answer came and the command ended'
    hint = wait_for(countdown_hint, 'the countdown in the tray')
    assert hint.endswith('（工作日）'), hint
    assert main_window() is None, 'it starts in the tray'
    stored = reg_values(TASK_KEY)
    assert stored_details()['days'] == 0x1f and stored['Action'] == ('REG_DWORD', '0x2'), stored

    # A copy runs: later starts hand it their command and end.
    code, text = command('/status')
    assert code == 0 and text.startswith('工作日 23:30:00 休眠，还剩'), (code, text)
    code, text = command('/postpone', '20')
    assert code == 0 and text.startswith('工作日 23:50:00 休眠'), (code, text)
    code, text = command('-RESTART', '-in', '45')
    assert code == 0 and text.startswith('今天 ') and '重启，还剩 0:4' in text, (code, text)
    assert wait_for(countdown_hint, 'the countdown').startswith('离【重启】'), countdown_hint()
    # Locking is stored as the display turned off, for older copies.
    code, text = command('/lock', '/in', '30')
    assert code == 0 and '锁定，还剩 0:29:5' in text, (code, text)
    assert wait_for(lambda: (h := countdown_hint()) and h.startswith('离【锁定】还剩：0:29:5') and h, 'the lock')
    assert reg_values(TASK_KEY)['Action'] == ('REG_DWORD', '0x3') and stored_details()['action'] == 6

    # Bad forms change nothing and name what is wrong.
    def record():
        # The stored moment of a task of some minutes may follow the wall
        # clock by a second while the commands run on a busy machine.
        values = reg_values(TASK_KEY)
        return date_time_of(values.pop('LastTime')[1]), values
    due_before, before = record()
    for args, error in [
        (('/reboot', '/in', '30'), '未知的选项：/reboot'),
        (('/shutdown', '/in', '4'), '/in 需要 5 到 360 的分钟数，而不是：4'),
        (('/shutdown', '/idle', '361'), '/idle 需要 5 到 360 的分钟数，而不是：361'),
        (('/shutdown', '/at', '25:00'), '/at 需要 24 小时制的时间 HH:MM，而不是：25:00'),
        (('/shutdown', '/in', '30', '/days', ''), '/days 需要星期几，如 mon,wed,fri，而不是：'),
        (('/shutdown', '/sleep', '/in', '30'), '只能有一个动作：/sleep'),
    ]:
        code, text = command(*args)
        assert code == 2 and text.startswith(error) and '/?' in text, (args, code, text)
    due_after, after = record()
    assert after == before and near(due_after, due_before), (due_before, before, due_after, after)
    assert countdown_hint().startswith('离【锁定】'), countdown_hint()

    assert command('/cancel') == (0, '任务已停止。')
    assert command('/status') == (1, '没有任务。')
    assert program_running(), 'the running copy runs on'
    wine(config.probe, 'close')
    wait_for(lambda: not program_running(), 'the running copy to end')


def test_the_history_tells_what_became_of_each_task_with_or_without_a_copy_running():
    fresh_start()
    assert command('/history') == (1, '没有记录。')
    assert not program_running(), '/history starts no copy'
    assert command('/sleep', '/at', '23:30', '/name', 'Nap')[0] == 0
    assert command('/postpone', '15', '/name', 'Nap')[0] == 0
    assert command('/cancel', '/name', 'Nap')[0] == 0
    code, text = command('/history')
    lines = text.splitlines()
    assert code == 0 and len(lines) == 3, (code, text)
    stamp = r'\d{4}-\d\d-\d\d \d\d:\d\d'
    assert re.fullmatch(stamp + ' Nap 休眠 已设置：' + stamp + '（命令行）', lines[0]), lines[0]
    assert re.fullmatch(stamp + ' Nap 休眠 已推迟 15 分钟（命令行）', lines[1]), lines[1]
    assert re.fullmatch(stamp + ' Nap 休眠 已停止（命令行）', lines[2]), lines[2]
    assert reg_values(TASK_KEY)['History'][0] == 'REG_BINARY'
    wine(config.probe, 'close')
    wait_for(lambda: not program_running(), 'the running copy to end')
    assert command('/history') == (0, text), 'read from the registry as the copy left it'


def test_a_copy_started_for_a_task_it_refuses_stays_for_the_every_day_task_stored():
    # The copy that a refused command starts finds the task in the record.
    fresh_start()
    assert command('/displayoff', '/at', '23:30', '/everyday')[0] == 0
    wine(config.probe, 'close')
    wait_for(lambda: not program_running(), 'the running copy to end')
    assert command('/shutdown', '/afterexit', 'nosuch.exe')[0] == 2
    time.sleep(2)
    assert wait_for(countdown_hint, 'the stored task in the tray').startswith('离【关闭显示器】')
    wine(config.probe, 'close')
    wait_for(lambda: not program_running(), 'the running copy to end')


def run_batch(name, lines):
    """A batch file run as a logon script runs it, by cmd; what it printed."""
    path = os.path.join(config.shots, name + '.bat')
    os.makedirs(config.shots, exist_ok=True)
    with open(path, 'w', newline='\r\n') as batch:
        batch.write('@echo off\n' + '\n'.join(lines) + '\n')
    started = time.monotonic()
    done = run_to_its_end(WINE_RUN, 'cmd', '/c', windows_path(path))
    return done, time.monotonic() - started


def test_a_batch_file_gets_the_answer_and_the_exit_code_at_once():
    # No copy runs: the command starts one in the tray, which keeps none of
    # the batch file's handles, so the batch file goes on at once.
    fresh_start()
    exe = windows_path(config.exe)
    done, took = run_batch('arm', [f'"{exe}" /displayoff /in 30', 'echo code %ERRORLEVEL%'])
    assert took < 20, f'the batch file waited {took:.0f} s'
    assert re.search(r'今天 .+ 关闭显示器，还剩 0:(30:00|29:5\d)。', done.stdout), done.stdout
    assert done.stdout.rstrip().endswith('code 0'), done.stdout
    assert wait_for(countdown_hint, 'a copy counting down in the tray').startswith('离【关闭显示器】')

    # Through a pipe, as "for /f" and PowerShell read it: the pipe ends with the answer.
    code, text = command('/status')
    assert code == 0 and '关闭显示器，还剩 0:' in text, (code, text)

    # Typed without ".exe", the console companion answers in the console,
    # and %ERRORLEVEL% holds its code on the next line.
    folder = windows_path(os.path.dirname(config.exe))
    done, _ = run_batch('companion', [f'cd /d "{folder}"', 'sundrevel /status', 'echo code %ERRORLEVEL%',
                                      'sundrevel /cancel', 'sundrevel /status', 'echo code %ERRORLEVEL%',
                                      'sundrevel /in 30', 'echo code %ERRORLEVEL%'])
    lines = [line.strip() for line in done.stdout.splitlines() if line.strip()]
    assert len(lines) >= 6, done
    assert '关闭显示器，还剩 0:' in lines[0] and lines[1] == 'code 0', lines
    assert lines[2:5] == ['任务已停止。', '没有任务。', 'code 1'], lines
    assert lines[-1] == 'code 2' and '缺少动作' in done.stdout + done.stderr, done
    wine(config.probe, 'close')
    wait_for(lambda: not program_running(), 'the tray copy to end')


def copies_running():
    return sum(w['kind'] == 'SundrevelUtility' and w['title'] == 'sundrevel' for w in windows(visible_only=False))


def test_the_console_companion_starts_the_program_and_returns_at_once():
    # A start without a command is the program's own, which runs until the
    # user ends it: the prompt gets its console back at once, and one copy
    # runs, in the tray with /tray, its window in sight without.
    fresh_start()
    folder = windows_path(os.path.dirname(config.exe))
    for start, shown in (('sundrevel /tray', False), ('sundrevel /TRAY', False), ('sundrevel', True)):
        done, took = run_batch('companion-start', [f'cd /d "{folder}"', start, 'echo code %ERRORLEVEL%'])
        assert took < 10, f'{start}: the batch file waited {took:.0f} s'
        assert done.stdout.strip() == 'code 0', (start, done)
        wait_for(lambda: (main_window() is not None) == shown and program_running(), f'the program after {start}')
        assert copies_running() == 1, start
    wine(config.probe, 'close')
    wait_for(lambda: not program_running(), 'the program to end')


@contextlib.contextmanager
def started_command(*args):
    """A command running in the background, as a logon script runs it."""
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen([WINE_RUN, config.exe, *args], env=session.env, stdout=subprocess.PIPE,
                                   stderr=errors)
        with process:
            try:
                yield process
            finally:
                if process.poll() is None:
                    process.kill()


def test_a_command_waits_for_a_copy_that_comes_up_slowly():
    # A record that cannot be read holds the copy that a command starts on
    # its error box, as a slow logon holds it: the command waits it out.
    fresh_start()
    reg_add(TASK_KEY, 'LastTime', 'REG_DWORD', '0')
    with started_command('/displayoff', '/in', '30') as waiting:
        box = wait_for(dialog, 'the error of the copy coming up')
        assert any("Invalid data type for 'LastTime'" in text for text in box['texts']), box
        time.sleep(11)  # longer than a command once waited
        assert waiting.poll() is None, 'the command waits for the copy'
        answer_dialog()
        out, _ = waiting.communicate(timeout=30)
    assert waiting.returncode == 0 and '关闭显示器，还剩 0:' in out.decode('utf-8', 'replace'), (waiting.returncode, out)
    code, text = command('/status')
    assert code == 0 and '关闭显示器，还剩 0:' in text, (code, text)
    wine(config.probe, 'close')
    wait_for(lambda: not program_running(), 'the tray copy to end')

    # The command's process gave up (ended) before the copy came up: the
    # copy, with no task of its own, ends once it is up.
    fresh_start()
    reg_add(TASK_KEY, 'LastTime', 'REG_DWORD', '0')
    with started_command('/displayoff', '/in', '30') as waiting:
        wait_for(dialog, 'the error of the copy coming up')
        waiting.kill()
        waiting.wait()
    answer_dialog()
    wait_for(lambda: not program_running(), 'the copy whose caller gave up to end')


def test_a_task_that_cannot_be_stored_runs_and_both_windows_and_commands_say_it_will_not_come_back():
    store_every_day_task(3600, 1)
    with Program():
        wait_for(countdown_hint, 'the countdown')
        choose_from_tray_menu('停止任务')
        assert wine(config.probe, 'readonly', TASK_PATH).returncode == 0
        try:
            choose_from_tray_menu('显示主窗口')
            start_minutes_task(20)
            box = answer_dialog()
            assert any('没能保存下来' in text for text in box['texts']), box
            assert wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关机】还剩：0:') and h, 'armed')
            done = run_to_its_end(WINE_RUN, config.exe, '/shutdown', '/in', '30')
        finally:
            wine(config.probe, 'writable', TASK_PATH)
        # Carried out for this run, and said so: it will not come back.
        assert done.returncode == 0 and re.search(r'关机，还剩 0:(30:00|29:5\d)', done.stdout), done
        assert '没能保存下来' in done.stderr and '重新启动后，它不会恢复' in done.stderr, done
        assert wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关机】') and h, 'the new task counting')


def hides_only(program):
    """With a locked task, the main window's close button and the taskbar
    button's Close only hide the window: the program and its task go on."""
    for close in (lambda: click(*main_point(wait_for(main_window, 'the main window'), 'btn_close')),
                  lambda: wine(config.probe, 'close')):
        choose_from_tray_menu('显示主窗口')
        wait_for(main_window, 'the main window')
        close()
        wait_for(lambda: main_window() is None, 'the window to hide')
        time.sleep(1)
        assert not program.ended() and countdown_hint(), 'the program goes on'


def test_a_policy_sets_the_task_and_gives_the_users_own_back_when_it_goes():
    # The user's own: an every-day display-off an hour ahead.
    fresh_start()
    store_task(1, local_now().replace(microsecond=0) + datetime.timedelta(hours=1), 3)
    users_own = task_values()
    locked_workdays_shutdown = [('Action', 'REG_DWORD', '0'), ('At', 'REG_SZ', '23:59'),
                                ('Days', 'REG_DWORD', '127'), ('Locked', 'REG_DWORD', '1')]
    set_policy(locked_workdays_shutdown)
    try:
        with Program() as program:
            hint = wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关机】') and h, "the administrator's task")
            wait_for(lambda: balloon('这一任务由管理员设置，不能停止或更改。'), 'the balloon that says so')
            assert main_window() is None, 'in the tray'

            # Locked: the tray's stop is greyed (a click leaves the menu open)
            # and the command line refused.
            menu, items = open_tray_menu()
            assert items == TRAY_MENU_EVERY_DAY, items
            time.sleep(0.3)
            click(menu['rect'][0] + 60, menu['rect'][1] + MENU_BORDER + MENU_ITEM_HEIGHT * items.index('停止任务') + 11)
            time.sleep(0.5)
            screenshot('tray-menu-locked', menu['rect'])
            assert tray_menu_window(), 'a greyed item does nothing'
            click(menu['rect'][0] + 60, menu['rect'][1] + MENU_BORDER + MENU_ITEM_HEIGHT * items.index('退出程序') + 11)
            time.sleep(0.5)
            assert tray_menu_window() and not program.ended(), 'nor does a greyed 退出程序'
            click(900, 700)  # elsewhere
            wait_for(lambda: tray_menu_window() is None, 'the menu to close')
            assert countdown_hint().startswith('离【关机】'), 'still armed'
            assert command('/cancel') == (3, '这一任务由管理员设置，不能停止或更改。')
            assert command('/shutdown', '/in', '30')[0] == 3
            code, text = command('/status')
            assert code == 0 and text.endswith('（由管理员设置）。'), text
            choose_from_tray_menu('显示主窗口')
            settings = open_settings()
            time.sleep(0.5)
            screenshot('settings-window-locked', settings['rect'])
            click(*settings_point(settings, 'imgbutton3'))
            wait_for(lambda: settings_window() is None, 'the settings window to close')
            hides_only(program)

            # A change that Windows announces applies at once.
            set_policy([('Action', 'REG_DWORD', '2'), ('At', 'REG_SZ', '23:58')])
            wine(config.probe, 'settingchange', 'Policy')
            wait_for(lambda: (h := countdown_hint()) and h.startswith('离【休眠】') and h, 'the new policy')
            assert command('/postpone', '10')[0] == 0, 'not locked: it may be put off for now'

            # A bad value: ignored, said once, and the user's own task back.
            set_policy([('Action', 'REG_DWORD', '9'), ('At', 'REG_SZ', '23:58')])
            wine(config.probe, 'settingchange', 'Policy')
            wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关闭显示器】') and h, "the user's own task")
            wait_for(lambda: balloon("没有采用：Invalid value for 'Action'"), 'the balloon that says so')

            # Gone: the user's own task (it was already back).
            set_policy(locked_workdays_shutdown)
            wine(config.probe, 'settingchange', 'Policy')
            wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关机】') and h, 'the policy again')
            remove_policy()
            wine(config.probe, 'settingchange', 'Policy')
            wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关闭显示器】') and h, "the user's own task")
            choose_from_tray_menu('退出程序')
            wait_for(program.ended, 'the program to end')
        assert task_values() == users_own, "the administrator's task was never stored over the user's"

        # The user's own record cannot be read: the error is shown, and the
        # administrator's task holds all the same, in the tray as always.
        reg_add(TASK_KEY, 'LastTime', 'REG_DWORD', '0')
        set_policy(locked_workdays_shutdown)
        with Program() as program:
            box = answer_dialog()
            assert any("Invalid data type for 'LastTime'" in text for text in box['texts']), box
            wait_for(main_window, 'the main window, in sight with the error')
            assert command('/cancel') == (3, '这一任务由管理员设置，不能停止或更改。')
            code, text = command('/status')
            assert code == 0 and '23:59:00 关机' in text and text.endswith('（由管理员设置）。'), text
            wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关机】'), 'the tray icon, counting down')
            hides_only(program)
            end_session_during(program, 'a locked task')
    finally:
        remove_policy()
