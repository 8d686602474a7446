"""The Windows event log: the words of each event in the program's message
table, as Event Viewer reads them in English and Chinese, and an entry of
the history on its way to the Application log, traced."""

import contextlib
import os
import re
import subprocess

from session import WINE_RUN, config, probe, session, windows_path, wine

DEBUG_KEY = r'HKCU\Software\Wine\Debug'
EVENT_LOG_CALLS = 'advapi32.RegisterEventSourceW;advapi32.ReportEventW;advapi32.DeregisterEventSource'

# %1 the task, %2 the action, %3 its moment, %4 the account, %5 why.
STRINGS = ['Evening', 'Display off', '2024-05-01 22:30:00', r'OFFICE\lin', 'Access is denied.']
MESSAGES = {
    100: ('Task Evening: Display off at 2024-05-01 22:30:00 was set (user OFFICE\\lin).',
          '任务 Evening：2024-05-01 22:30:00 的Display off已设置（用户 OFFICE\\lin）。'),
    101: ('Task Evening: Display off at 2024-05-01 22:30:00 was carried out (user OFFICE\\lin).',
          '任务 Evening：2024-05-01 22:30:00 的Display off已执行（用户 OFFICE\\lin）。'),
    102: ('Task Evening: Display off at 2024-05-01 22:30:00 was missed (user OFFICE\\lin). Access is denied.',
          '任务 Evening：2024-05-01 22:30:00 的Display off已错过（用户 OFFICE\\lin）。Access is denied.'),
    103: ('Task Evening: Display off at 2024-05-01 22:30:00 was not carried out (user OFFICE\\lin). Access is denied.',
          '任务 Evening：2024-05-01 22:30:00 的Display off未执行（用户 OFFICE\\lin）。Access is denied.'),
    104: ('Task Evening: Display off at 2024-05-01 22:30:00 was stopped (user OFFICE\\lin).',
          '任务 Evening：2024-05-01 22:30:00 的Display off已停止（用户 OFFICE\\lin）。'),
    105: ('Task Evening: Display off at 2024-05-01 22:30:00 was put off (user OFFICE\\lin). Access is denied.',
          '任务 Evening：2024-05-01 22:30:00 的Display off已推迟或跳过（用户 OFFICE\\lin）。Access is denied.'),
    106: ('Task Evening: Display off at 2024-05-01 22:30:00 was left out: a harder action came within the same '
          'minute (user OFFICE\\lin).',
          '任务 Evening：2024-05-01 22:30:00 的Display off已省略：同一分钟内还有更重的操作（用户 OFFICE\\lin）。'),
}


def test_each_event_reads_in_english_and_chinese_from_the_programs_message_table():
    exe = windows_path(config.exe)
    for event, (english, chinese) in MESSAGES.items():
        for language, expected in (('409', english), ('804', chinese)):
            read = probe('message', exe, str(event), language, *STRINGS)
            assert read.returncode == 0, (event, language, 'no such message')
            assert read.stdout.rstrip('\r\n') == expected, (event, language, read.stdout)


@contextlib.contextmanager
def event_log_traced():
    wine('reg', 'add', DEBUG_KEY, '/v', 'RelayInclude', '/d', EVENT_LOG_CALLS, '/f')
    try:
        yield dict(session.env, WINEDEBUG='+relay,+eventlog')
    finally:
        wine('reg', 'delete', DEBUG_KEY, '/v', 'RelayInclude', '/f')


def wine_text(traced):
    """A string as Wine's traces print it: \\XXXX for each character past ASCII."""
    return re.sub(r'\\([0-9a-f]{4})|\\(\\)', lambda m: m.group(2) or chr(int(m.group(1), 16)), traced)


def test_each_entry_reaches_the_application_log_with_its_id_type_and_texts():
    """Where nobody registered the source (a per-user install), the log is
    opened all the same: once, and closed at the end."""
    cases = [  # outcome, task, reason; event ID, type, the trace's level of that type
        ('carriedout', 'Evening', None, 101, 4, 'trace'),
        ('missed', '-', 'Asleep', 102, 2, 'warn'),
        ('refused', 'Evening', 'Access is denied.', 103, 1, 'err'),
        ('postponed', 'Evening', None, 105, 4, 'trace'),
    ]
    with event_log_traced() as env:
        for outcome, task, reason, event, kind, level in cases:
            done = subprocess.run([WINE_RUN, os.environ['SUNDREVEL_RECORD_EVENT'], outcome, task,
                                   *([reason] if reason else [])], env=env, capture_output=True, encoding='utf-8',
                                  errors='replace', timeout=60)
            assert done.returncode == 0, (outcome, done.stderr[-2000:])
            calls = re.findall(r'Call advapi32\.(\w+)\(([^)]*)\)', done.stderr)
            assert [name for name, _ in calls] == ['RegisterEventSourceW', 'ReportEventW', 'DeregisterEventSource'], \
                calls
            assert calls[0][1].endswith('L"Sundrevel"'), calls[0]
            source, reported_kind, _, reported_event, user, count, *_ = calls[1][1].split(',')
            assert (int(reported_kind, 16), int(reported_event, 16), int(count, 16)) == (kind, event, 5), calls[1]
            assert int(user, 16) != 0, 'filed under the user'
            assert calls[2][1] == source, 'the source it opened is closed'
            strings = [wine_text(text) for text in
                       re.findall(rf'{level}:eventlog:ReportEventW L"(.*)"', done.stderr)]
            assert strings[:3] == ['（未命名）' if task == '-' else task, '关闭显示器', '2024-05-01 22:30:00'], strings
            assert '\\' in strings[3], ('DOMAIN\\user', strings)
            assert strings[4] == (reason or ('推迟了 10 分钟。' if outcome == 'postponed' else '')), strings
