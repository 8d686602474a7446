#!/usr/bin/python3
"""The end-to-end scenarios: the real program under Wine, used as a person
would use it (the pieces that tests/e2e/driver.py lists).

    e2e.py SUNDREVEL_EXE PROBE_EXE SCREENSHOT_DIR [--without MODULE] [PART ...]

Runs every scenario, or those of the modules the PARTs name and those whose
name holds a PART that is no module's name,
leaving out the scenarios of a MODULE, in the Wine session that
tools/wine-session.sh started in $SUNDREVEL_WINE_DIR.
"""

import sys
import time
import traceback

import command_line
import driver
import evening
import event_log
import for_everyone
import history
import journey
import last_minutes
import main_window
import no_surprises
import nobody_there
import program_end
import quiet_computer
import settings_window
import several_tasks
import task_list
import time_jumps
import window_close

SCENARIO_MODULES = [main_window, settings_window, no_surprises, evening, last_minutes, command_line, several_tasks,
                    time_jumps, nobody_there, quiet_computer, program_end, window_close, for_everyone, task_list,
                    journey, event_log, history]


def scenarios(only, without):
    modules = {module.__name__ for module in SCENARIO_MODULES}
    for module in SCENARIO_MODULES:
        if module.__name__ in without:
            continue
        for name, test in vars(module).items():
            chosen = not only or any(part == module.__name__ or (part not in modules and part in name) for part in only)
            if name.startswith('test_') and chosen:
                yield name, test


def main():
    exe, probe, shots, *parts = sys.argv[1:]
    without = [parts[i + 1] for i, part in enumerate(parts) if part == '--without']
    only = [part for i, part in enumerate(parts) if part != '--without' and (i == 0 or parts[i - 1] != '--without')]
    driver.configure(exe, probe, shots)
    driver.session.start()
    passed = failed = skipped = 0
    for name, test in scenarios(only, without):
        started = time.monotonic()
        try:
            test()
            passed += 1
            print(f'PASS {name} ({time.monotonic() - started:.1f} s)', flush=True)
        except driver.Skipped as why:
            skipped += 1
            print(f'SKIP {name}: {why}', flush=True)
        except Exception:
            failed += 1
            print(f'FAIL {name}', flush=True)
            traceback.print_exc()
            driver.screenshot('failed-' + name)
    print(f'{passed} passed, {failed} failed, {skipped} skipped')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
