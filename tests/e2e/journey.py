"""A task's whole road: chosen, carried out, back at the next logon; what
is not armed again; the installer."""

import datetime
import glob
import os
import re
import shutil
import time

from session import WINE_RUN, config, local_now, logon, run, session, wait_for, windows_path, wine
from screen import countdown_hint, main_window, screenshot
from hands import choose_from_tray_menu, click, main_point
from settings import checked_choices, click_control, open_settings, press_start_button, set_picker, settings_window
from record import RUN_KEY, TASK_KEY, near, reg_add, reg_values, store_task, stored_task, task_values
from program import Program, command, fresh_start, program_running


def test_the_road_of_a_typical_task():
    """An every-day shutdown a few seconds ahead, chosen in the settings; it
    happens; at the next logon Sundrevel comes back in the tray, counting
    down to the same time tomorrow."""
    fresh_start()
    with Program() as program:
        main = wait_for(main_window, 'the main window')
        click(*main_point(main, 'btn_close'))  # into the tray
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

    logon()
    try:
        wait_for(lambda: (h := countdown_hint()) and h.startswith('离【关机】还剩：23:59') and h,
                 'Sundrevel back in the tray, counting down to tomorrow', timeout=30)
        assert main_window() is None, 'it starts in the tray'
        screenshot('road-5-next-logon')
    finally:
        wine(config.probe, 'close')
        wait_for(lambda: not program_running(), 'the program to end')
    stored = stored_task()
    assert stored['every_day'] and stored['action'] == 0, stored


def test_tasks_that_are_not_armed_again_at_the_next_start():
    # A today-only task, due later today.
    fresh_start()
    store_task(0, local_now() + datetime.timedelta(hours=1), 0)
    with Program():
        wait_for(main_window, 'the window: nothing is resumed')
        time.sleep(1.2)
        assert countdown_hint() is None, 'no countdown'

    # An every-day task, cancelled.
    fresh_start()
    store_task(1, local_now() + datetime.timedelta(hours=1), 0)
    with Program() as program:
        wait_for(countdown_hint, 'the resumed every-day task')
        choose_from_tray_menu('停止任务')
        time.sleep(0.5)
        choose_from_tray_menu('退出程序')
        wait_for(program.ended, 'the program to end')
    with Program():
        wait_for(main_window, 'the window: the cancelled task stays cancelled')
        time.sleep(1.2)
        assert countdown_hint() is None, 'no countdown'


def test_the_installer_installs_runs_and_uninstalls_cleanly():
    fresh_start()
    users = os.path.join(session.env['WINEPREFIX'], 'drive_c', 'users')
    installed = lambda: glob.glob(os.path.join(users, '*', 'AppData', 'Local', 'Programs', 'Sundrevel', '*'))
    shortcut = lambda: glob.glob(os.path.join(users, '*', 'AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu',
                                              'Programs', 'Sundrevel', 'Sundrevel.lnk'))
    uninstall_key = r'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sundrevel'
    run(WINE_RUN, os.environ['SUNDREVEL_INSTALLER'], '/S', timeout=120)
    files = sorted(os.path.basename(path) for path in installed())
    assert files == ['sundrevel.com', 'sundrevel.exe', 'uninstall.exe'], files
    assert shortcut(), 'a Start-menu entry'
    assert reg_values(uninstall_key)['DisplayName'] == ('REG_SZ', 'Sundrevel')
    assert event_source() is None, 'a per-user install registers no event source: it cannot'

    exe = next(path for path in installed() if path.endswith('sundrevel.exe'))
    with Program(exe=exe) as program:
        wait_for(main_window, 'the installed program')
        kind, data = wait_for(lambda: reg_values(RUN_KEY).get('SundrevelCN'), 'the Run value')
        assert data == f'"{windows_path(exe)}"', data
        screenshot('installed')
        uninstaller = os.path.join(os.path.dirname(exe), 'uninstall.exe')
        run(WINE_RUN, uninstaller, '/S', timeout=120)  # the program still runs: it is asked to end
        wait_for(lambda: not installed(), 'the program to be removed', timeout=30)
        wait_for(program.ended, 'the running program to end')
    assert not shortcut(), 'the Start-menu entry is gone'
    assert 'SundrevelCN' not in reg_values(RUN_KEY), 'the Run value is gone'
    assert not reg_values(TASK_KEY) and not reg_values(uninstall_key), 'no registry key is left'


MACHINE_RUN_KEY = r'HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
USER_UNINSTALL_KEY = r'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sundrevel'
EVENT_SOURCE_KEY = r'HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\Sundrevel'


def event_source():
    """The event log's source "Sundrevel" as registered: its values, or None
    when there is no such key."""
    if wine('reg', 'query', EVENT_SOURCE_KEY).returncode != 0:
        return None
    return reg_values(EVENT_SOURCE_KEY)


def registered_event_source(exe):
    """The source registered per machine: the installed program words the
    events, of all three types."""
    return {'EventMessageFile': ('REG_EXPAND_SZ', windows_path(exe)), 'TypesSupported': ('REG_DWORD', '0x7')}


def per_user_copy():
    users = os.path.join(session.env['WINEPREFIX'], 'drive_c', 'users')
    return glob.glob(os.path.join(users, '*', 'AppData', 'Local', 'Programs', 'Sundrevel', '*'))


def per_user_shortcut():
    users = os.path.join(session.env['WINEPREFIX'], 'drive_c', 'users')
    return glob.glob(os.path.join(users, '*', 'AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu', 'Programs',
                                  'Sundrevel', 'Sundrevel.lnk'))


def wait_for_per_user_copy_to_go(task):
    """The per-machine program, started by the user, takes the user's own
    copy away: its files, Start-menu entry, Run value and record; not the task."""
    wait_for(lambda: not per_user_copy() and not reg_values(USER_UNINSTALL_KEY), 'the per-user copy to go',
             timeout=30)
    assert not per_user_shortcut(), "the per-user copy's Start-menu entry is gone"
    assert 'SundrevelCN' not in reg_values(RUN_KEY), "the user's Run value is gone"
    assert task_values() == task, "the user's task stays"


def install_per_user_copy_with_a_task():
    """The per-user install, with a task of the user's own stored."""
    run(WINE_RUN, os.environ['SUNDREVEL_INSTALLER'], '/S', timeout=120)
    assert per_user_copy() and reg_values(USER_UNINSTALL_KEY), 'a per-user copy'
    reg_add(RUN_KEY, 'SundrevelCN', 'REG_SZ', 'x')
    store_task(1, local_now() + datetime.timedelta(hours=3), 2)
    return task_values()


def test_a_silent_per_machine_install_and_uninstall_leave_nothing_behind():
    fresh_start()
    task = install_per_user_copy_with_a_task()
    drive_c = os.path.join(session.env['WINEPREFIX'], 'drive_c')
    installed = lambda: glob.glob(os.path.join(drive_c, 'Program Files*', 'Sundrevel', '*'))
    shortcut = lambda: glob.glob(os.path.join(drive_c, 'ProgramData', 'Microsoft', 'Windows', 'Start Menu',
                                              'Programs', 'Sundrevel', 'Sundrevel.lnk'))
    uninstall_key = r'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sundrevel'
    setup = run(WINE_RUN, os.environ['SUNDREVEL_INSTALLER'], '/S', '/ALLUSERS', timeout=120)
    assert setup.returncode == 0, (setup.returncode, setup.stderr[-2000:])
    files = sorted(os.path.basename(path) for path in installed())
    assert files == ['sundrevel.com', 'sundrevel.exe', 'uninstall.exe'], files
    assert shortcut(), 'a Start-menu entry for all users'
    exe = next(path for path in installed() if path.endswith('sundrevel.exe'))
    assert reg_values(MACHINE_RUN_KEY).get('SundrevelCN') == ('REG_SZ', f'"{windows_path(exe)}" /tray')
    assert reg_values(uninstall_key)['DisplayName'] == ('REG_SZ', 'Sundrevel')
    assert event_source() == registered_event_source(exe), event_source()
    # The installer, an administrator's, ran nothing of the user's: the
    # per-user copy goes at the user's next start of the program.
    assert per_user_copy() and reg_values(USER_UNINSTALL_KEY), 'the per-user copy is left to the program'

    # Started elevated, as an installer might start it, it leaves the
    # per-user copy: what it would remove is named by the user's hive.
    with Program(exe=exe, log='per-machine-elevated'):
        wait_for(countdown_hint, 'the per-machine program with the task')
        time.sleep(1)
        assert per_user_copy() and reg_values(USER_UNINSTALL_KEY), 'an elevated start leaves the per-user copy'

    # Started at logon while it runs already, it brings no window forward.
    with Program(exe=exe, log='per-machine', limited=True):
        wait_for(countdown_hint, 'the per-machine program with the task')
        wait_for_per_user_copy_to_go(task)
        assert main_window() is None
        assert command('/status')[0] == 0
        run(WINE_RUN, exe, '/tray', timeout=60)
        time.sleep(1)
        assert main_window() is None, 'a start in the tray leaves the running copy as it is'

    uninstaller = os.path.join(os.path.dirname(exe), 'uninstall.exe')
    run(WINE_RUN, uninstaller, '/S', timeout=120)
    # The uninstaller works on from a copy of itself after it returns.
    wait_for(lambda: not installed(), 'the program to be removed', timeout=30)
    wait_for(lambda: not reg_values(uninstall_key), 'the uninstall key to be removed')
    assert not glob.glob(os.path.join(drive_c, 'Program Files*', 'Sundrevel')), 'the folder is gone'
    assert not shortcut(), 'the Start-menu entry is gone'
    assert 'SundrevelCN' not in reg_values(MACHINE_RUN_KEY), 'the Run value is gone'
    assert event_source() is None, 'the event source is gone'
    assert task_values() == task, "the users' tasks stay"


def installed_products():
    """The display names of the products under the machine's Uninstall key."""
    listing = wine('reg', 'query', r'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall', '/s').stdout
    return [line.split('REG_SZ', 1)[1].strip() for line in listing.splitlines()
            if 'DisplayName' in line and 'REG_SZ' in line and 'Sundrevel' in line]


def msiexec(*args):
    done = run(WINE_RUN, 'msiexec', *args, timeout=180)
    assert done.returncode == 0, (args, done.returncode, done.stdout[-1000:], done.stderr[-2000:])


def test_the_windows_installer_package_installs_upgrades_and_uninstalls_for_everyone():
    fresh_start()
    for package in ('SUNDREVEL_MSI', 'SUNDREVEL_MSI_EARLIER'):  # left by an earlier run that failed
        run(WINE_RUN, 'msiexec', '/x', windows_path(os.environ[package]), '/qn', timeout=180)
    task = install_per_user_copy_with_a_task()
    drive_c = os.path.join(session.env['WINEPREFIX'], 'drive_c')
    installed = lambda: sorted(os.path.relpath(path, os.path.join(drive_c)) for path in
                               glob.glob(os.path.join(drive_c, 'Program Files*', 'Sundrevel', '**', '*'),
                                         recursive=True) if os.path.isfile(path))
    # The package puts it in the Start menu's programs folder of a per-machine
    # install (msi_tables checks that); Wine's msi takes that to be the
    # installing user's.
    shortcut = lambda: glob.glob(os.path.join(drive_c, '*', '**', 'Start Menu', 'Programs', 'Sundrevel.lnk'),
                                 recursive=True)

    # An earlier version, then this one over it: one product.
    msiexec('/i', windows_path(os.environ['SUNDREVEL_MSI_EARLIER']), '/qn')
    assert installed_products() == ['Sundrevel'], installed_products()
    msiexec('/i', windows_path(os.environ['SUNDREVEL_MSI']), '/qn')
    assert installed_products() == ['Sundrevel'], installed_products()

    files = [os.path.basename(path) for path in installed()]
    assert sorted(files) == ['sundrevel.adml', 'sundrevel.adml', 'sundrevel.admx', 'sundrevel.com', 'sundrevel.exe'], \
        installed()
    assert shortcut(), 'a Start-menu entry for all users'
    exe = next(os.path.join(drive_c, path) for path in installed() if path.endswith('sundrevel.exe'))
    assert reg_values(MACHINE_RUN_KEY).get('SundrevelCN') == ('REG_SZ', f'"{windows_path(exe)}" /tray')
    assert event_source() == registered_event_source(exe), event_source()
    assert per_user_copy() and reg_values(USER_UNINSTALL_KEY), 'the per-user copy is left to the program'

    # In the tray, as at logon.
    with Program('/tray', exe=exe, log='from-msi', limited=True) as program:
        wait_for(countdown_hint, 'the installed program with the task')
        wait_for_per_user_copy_to_go(task)
        program.close()

    msiexec('/x', windows_path(os.environ['SUNDREVEL_MSI']), '/qn')
    assert not installed() and not shortcut(), 'the files and the Start-menu entry are gone'
    assert 'SundrevelCN' not in reg_values(MACHINE_RUN_KEY), 'the Run value is gone'
    assert event_source() is None, 'the event source is gone'
    assert installed_products() == []
    assert task_values() == task, "the users' tasks stay"


def test_the_per_machine_installs_run_nothing_that_the_users_hive_names():
    """Each runs as an administrator; the user's uninstall values, and the
    file where the per-user uninstaller is, are the user's to change. They
    name a program that leaves a mark when run."""
    fresh_start()
    run(WINE_RUN, 'msiexec', '/x', windows_path(os.environ['SUNDREVEL_MSI']), '/qn', timeout=180)  # an earlier run's
    users = os.path.join(session.env['WINEPREFIX'], 'drive_c', 'users')
    local = next(path for path in glob.glob(os.path.join(users, '*', 'AppData', 'Local'))
                 if os.path.basename(os.path.dirname(os.path.dirname(path))) != 'Public')
    folder = os.path.join(local, 'Programs', 'Sundrevel')
    os.makedirs(folder, exist_ok=True)
    planted = os.path.join(folder, 'uninstall.exe')
    shutil.copyfile(os.environ['SUNDREVEL_MARK'], planted)
    mark = planted + '.ran'
    assert run(WINE_RUN, planted, '/S', '/KEEPTASK').returncode == 0 and os.path.exists(mark), 'the mark works'
    os.remove(mark)
    path = windows_path(planted)
    both = [('UninstallExe', path), ('UninstallString', f'"{path}"')]
    drive_c = os.path.join(session.env['WINEPREFIX'], 'drive_c')
    per_machine = lambda: glob.glob(os.path.join(drive_c, 'Program Files*', 'Sundrevel', '*.exe'))

    def install_nsis():
        setup = run(WINE_RUN, os.environ['SUNDREVEL_INSTALLER'], '/S', '/ALLUSERS', timeout=120)
        assert setup.returncode == 0, setup.stderr[-2000:]

    def uninstall_nsis():
        run(WINE_RUN, os.path.join(os.path.dirname(per_machine()[0]), 'uninstall.exe'), '/S', timeout=120)
        wait_for(lambda: not per_machine(), 'the per-machine uninstaller', timeout=30)

    try:
        for what, values, install, uninstall in [
                ('the NSIS installer, UninstallExe', both, install_nsis, uninstall_nsis),
                ("the NSIS installer, an earlier version's UninstallString", both[1:], install_nsis, uninstall_nsis),
                ('the Windows Installer package', both,
                 lambda: msiexec('/i', windows_path(os.environ['SUNDREVEL_MSI']), '/qn'),
                 lambda: msiexec('/x', windows_path(os.environ['SUNDREVEL_MSI']), '/qn'))]:
            wine('reg', 'delete', USER_UNINSTALL_KEY, '/f')
            for name, data in values:
                reg_add(USER_UNINSTALL_KEY, name, 'REG_SZ', data)
            install()
            assert per_machine(), what
            assert not os.path.exists(mark), f'{what} ran the program that the user named'
            uninstall()
    finally:
        wine('reg', 'delete', USER_UNINSTALL_KEY, '/f')
        shutil.rmtree(folder, ignore_errors=True)
