"""Several tasks side by side, as a script or an administrator arms them on
the command line: named tasks beside the unnamed one, the next of them in
the tray, each carried out at its own moment, and of those due close
together only the hardest."""

import datetime
import re
import time

from session import config, local_now, session, wait_for, wine
from screen import clock_text, countdown_hint
from record import TASK_KEY, reg_values, store_task, stored_task
from program import MONITOR_OFF_CALL, Program, command, fresh_start, program_running

NAMED_KEY = TASK_KEY + r'\Tasks'
SHUTDOWN_CALL = r'Call user32\.ExitWindowsEx\(0000000d,80000000\)'
SLEEP_CALLS = r'Call \w+\.(SetSystemPowerState|SetSuspendState)'
LOCK_CALL = r'Call user32\.LockWorkStation'
SECOND = datetime.timedelta(seconds=1)


def named_values():
    """The named tasks' values in the registry, by name."""
    return reg_values(NAMED_KEY)


def next_minute(after):
    """The first whole minute of the clock at least `after` from now."""
    moment = local_now() + after
    return moment.replace(second=0, microsecond=0) + (datetime.timedelta(minutes=1) if moment.second or
                                                      moment.microsecond else datetime.timedelta())


def at(moment):
    return moment.strftime('%H:%M')


def hint_holding(start, end):
    """The tray's countdown hint, once it starts and ends so."""
    return wait_for(lambda: (h := countdown_hint()) and h.startswith(start) and h.endswith(end) and h,
                    f'the hint {start}…{end}')


def listed(text):
    """The lines of /list without the time left, in the order of their names."""
    return sorted(re.sub(r'还剩 \d+:\d\d:\d\d', '还剩 …', line) for line in text.splitlines())


def started_in_the_tray(trace_power=False):
    """After a fresh start, the program in the tray, ready for commands."""
    fresh_start()
    program = Program('/tray', trace_power=trace_power)
    wait_for(program_running, 'the program in the tray')
    return program


def comes_at_its_moment(program, call, moment):
    """The power call is not made before the moment, and is made at it."""
    while local_now() < moment - 0.3 * SECOND:
        assert not program.called(call), f'{call} before {moment}'
        time.sleep(0.1)
    wait_for(lambda: program.called(call), f'{call} at {moment}', timeout=15)
    late = local_now() - moment
    assert late < 3 * SECOND, f'{call} {late} after its moment'


def test_two_named_tasks_lead_in_turn_each_carried_out_at_its_own_moment():
    with started_in_the_tray(trace_power=True) as program:
        screen_at = next_minute(15 * SECOND)
        bed_at = screen_at + datetime.timedelta(minutes=20)
        code, text = command('/displayoff', '/at', at(screen_at), '/name', 'Screen')
        assert code == 0 and text.startswith(f'Screen：今天 {clock_text(screen_at)} 关闭显示器，还剩 0:0'), (code, text)
        code, text = command('/lock', '/at', at(bed_at), '/everyday', '/name', 'Bedtime')
        assert code == 0 and text.startswith(f'Bedtime：每天 {clock_text(bed_at)} 锁定，还剩 0:'), (code, text)

        code, text = command('/list')
        lines = text.splitlines()
        assert code == 0 and len(lines) == 2, (code, text)
        assert lines[0].startswith('Screen：今天') and lines[1].startswith('Bedtime：每天'), lines
        code, text = command('/status')
        assert code == 0 and text.startswith('Screen：今天') and text.endswith('。另有 1 个任务。'), (code, text)
        hint_holding('离【关闭显示器】还剩：0:0', '（Screen，另有 1 个任务）')

        comes_at_its_moment(program, MONITOR_OFF_CALL, screen_at)
        hint_holding('离【锁定】还剩：0:', '（Bedtime）')
        code, text = command('/status')
        assert code == 0 and text.startswith(f'Bedtime：每天 {clock_text(bed_at)} 锁定') and '另有' not in text, text
        code, text = command('/list')
        assert code == 0 and text.splitlines()[0] == 'Screen：没有任务。', 'carried out, it is kept, not armed'
        assert len(re.findall(MONITOR_OFF_CALL, program.output(), re.IGNORECASE)) == 1, 'the display turned off once'
        assert not program.called(LOCK_CALL), 'the later task waits for its own moment'


def test_named_tasks_come_back_when_the_program_starts_again():
    later = local_now() + datetime.timedelta(hours=2)
    with started_in_the_tray():
        assert command('/displayoff', '/in', '90', '/name', 'Screen')[0] == 0
        assert command('/lock', '/at', at(later), '/everyday', '/name', 'Bedtime')[0] == 0
        code, before = command('/list')
        assert code == 0 and len(before.splitlines()) == 2, before
        wine(config.probe, 'close')
        wait_for(lambda: not program_running(), 'the program to end')
    assert set(named_values()) == {'Screen', 'Bedtime'}, named_values()

    with Program('/tray'):
        hint_holding('离【关闭显示器】还剩：1:29:', '（Screen，另有 1 个任务）')
        code, after = command('/list')
        # Listed in the order the registry gives them now.
        assert code == 0 and listed(after) == listed(before), (before, after)
        code, text = command('/status', '/name', 'bedtime')
        assert code == 0 and text.startswith(f'Bedtime：每天 {clock_text(later.replace(second=0))} 锁定，还剩 '), text


def test_the_same_named_command_twice_leaves_one_task():
    with started_in_the_tray():
        for _ in range(2):
            code, text = command('/lock', '/in', '30', '/name', 'Screen')
            assert code == 0 and text.startswith('Screen：今天 ') and '锁定，还剩 0:' in text, (code, text)
        code, text = command('/list')
        assert code == 0 and len(text.splitlines()) == 1, text
        assert list(named_values()) == ['Screen'], named_values()

        # A name compares without regard to case: the task is replaced, and
        # keeps the name it was first given.
        code, text = command('/displayoff', '/in', '45', '/name', 'SCREEN')
        assert code == 0 and text.startswith('Screen：今天 ') and '关闭显示器，还剩 0:4' in text, (code, text)
        code, text = command('/list')
        assert code == 0 and len(text.splitlines()) == 1 and '关闭显示器' in text, text
        assert list(named_values()) == ['Screen'], named_values()
        code, text = command('/status')
        assert code == 0 and '另有' not in text, text
        hint_holding('离【关闭显示器】还剩：0:4', '（Screen）')


def test_a_named_cancel_stops_that_task_alone_and_cancel_all_stops_every_task():
    fresh_start()
    store_task(1, local_now().replace(microsecond=0) + datetime.timedelta(hours=1), 3)
    with Program('/tray') as program:
        hint_holding('离【关闭显示器】还剩：0:59:', '')
        assert command('/lock', '/in', '30', '/name', 'Screen')[0] == 0
        assert command('/sleep', '/in', '40', '/name', 'Bedtime')[0] == 0
        code, text = command('/list')
        lines = text.splitlines()
        assert code == 0 and len(lines) == 3 and lines[0].startswith('（未命名）：每天 '), text

        assert command('/cancel', '/name', 'screen') == (0, '任务已停止。')
        code, text = command('/list')
        assert code == 0 and [line.split('：')[0] for line in text.splitlines()] == ['（未命名）', 'Bedtime'], text
        assert set(named_values()) == {'Bedtime'}, named_values()
        assert stored_task()['every_day'], 'the unnamed task goes on'
        hint_holding('离【休眠】还剩：0:', '（Bedtime，另有 1 个任务）')
        assert command('/cancel', '/name', 'Screen')[1] == '没有任务。', 'gone already'

        assert command('/cancel', '/all') == (0, '任务已停止。')
        assert command('/list') == (1, '没有任务。')
        assert command('/status') == (1, '没有任务。')
        assert named_values() == {}, named_values()
        assert not stored_task()['every_day'], 'the unnamed task stopped for good'
        wait_for(lambda: countdown_hint() is None, 'the countdown to leave the tray')
        assert not program.ended(), 'the program runs on'
        assert command('/cancel', '/all') == (0, '没有任务。')


def test_with_no_copy_running_a_cancel_stops_the_tasks_it_names():
    # With no copy running, /cancel changes what is stored itself: the named
    # task alone, or every task.
    wrong = []
    for args, named_left, unnamed_left in ((('/cancel', '/name', 'Bedtime'), {'Screen'}, True),
                                           (('/cancel', '/all'), set(), False)):
        fresh_start()
        store_task(1, local_now().replace(microsecond=0) + datetime.timedelta(hours=1), 3)
        later = local_now() + datetime.timedelta(hours=2)
        with Program('/tray'):
            wait_for(program_running, 'the program in the tray')
            for name in ('Bedtime', 'Screen'):
                assert command('/lock', '/at', at(later), '/everyday', '/name', name)[0] == 0
            wine(config.probe, 'close')
            wait_for(lambda: not program_running(), 'the program to end')
        answer = command(*args)
        left = (set(named_values()), stored_task()['every_day'])
        if answer != (0, '任务已停止。') or left != (named_left, unnamed_left):
            wrong.append(dict(command=args, answer=answer, named_left=left[0], unnamed_left=left[1]))
    assert not wrong, wrong


def test_a_sleep_close_before_a_shutdown_is_left_out_and_the_shutdown_carried_out():
    # The unnamed task sleeps at a second of our choosing; the named
    # shutdown comes at the next whole minute, within a minute after it.
    fresh_start()
    sleep_at = local_now().replace(microsecond=0) + 12 * SECOND
    shutdown_at = next_minute(sleep_at - local_now() + SECOND)
    store_task(1, sleep_at, 2)
    with Program('/tray', trace_power=True) as program:
        hint_holding('离【休眠】还剩：0:00:', '')
        code, text = command('/shutdown', '/at', at(shutdown_at), '/name', 'Bedtime')
        assert code == 0 and text.startswith(f'Bedtime：今天 {clock_text(shutdown_at)} 关机'), (code, text)
        assert local_now() < sleep_at - 2 * SECOND, 'armed in time'

        wait_for(lambda: local_now() > sleep_at + 2 * SECOND, 'the sleep to fall due', timeout=20)
        assert not program.called(SLEEP_CALLS), 'the sleep is left out'
        hint_holding('离【关机】还剩：0:0', '（Bedtime，另有 1 个任务）')  # the sleep goes on to its next day
        assert stored_task()['every_day'], stored_task()
        comes_at_its_moment(program, SHUTDOWN_CALL, shutdown_at)
        wait_for(program.ended, 'the forced shutdown to end every program')
        assert not program.called(SLEEP_CALLS), 'no sleep before the shutdown'
        # Wine turns its whole session off: a new one for what follows.
        session.restart({})


def test_a_seventeenth_named_task_is_refused():
    with started_in_the_tray():
        for number in range(1, 17):
            code, text = command('/lock', '/in', '30', '/name', f'Task{number}')
            assert code == 0, (number, code, text)
        assert command('/lock', '/in', '30', '/name', 'Task17') == (2, '最多只能有 16 个有名称的任务。')
        assert len(named_values()) == 16 and 'Task17' not in named_values(), named_values()
        assert command('/displayoff', '/in', '45', '/name', 'task3')[0] == 0, 'one of the sixteen may be replaced'
        assert command('/sleep', '/in', '20')[0] == 0, 'the unnamed task is not one of them'
        code, text = command('/list')
        assert code == 0 and len(text.splitlines()) == 17, text
        code, text = command('/status')
        assert code == 0 and text.startswith('今天 ') and '休眠' in text and text.endswith('另有 16 个任务。'), text
        hint_holding('离【休眠】还剩：0:', '另有 16 个任务）')


def test_named_tasks_alone_arm_nothing_for_an_older_copy():
    # An older copy reads EveryDay, LastTime and Action alone: with only
    # named tasks, they hold no task it would arm, while the program runs
    # and once it has ended and written them back.
    def older_copy_arms_nothing():
        values = reg_values(TASK_KEY)
        assert values.get('EveryDay', ('REG_DWORD', '0x0')) == ('REG_DWORD', '0x0'), values

    with started_in_the_tray():
        assert command('/shutdown', '/at', '23:59', '/everyday', '/name', 'Bedtime')[0] == 0
        assert command('/displayoff', '/in', '30', '/name', 'Screen')[0] == 0
        older_copy_arms_nothing()
        wine(config.probe, 'close')
        wait_for(lambda: not program_running(), 'the program to end')
    older_copy_arms_nothing()
    assert set(named_values()) == {'Bedtime', 'Screen'}, named_values()
