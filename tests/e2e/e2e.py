#!/usr/bin/python3
"""The end-to-end scenarios: the real program under Wine, used as a person
would use it (tests/e2e/driver.py).

    e2e.py SUNDREVEL_EXE PROBE_EXE SCREENSHOT_DIR [NAME_PART ...]

Runs every scenario, or those whose names hold one of the NAME_PARTs, in the
Wine session that tools/wine-session.sh started in $SUNDREVEL_WINE_DIR.
"""

import sys
import time
import traceback

import driver
import journey
import main_window
import no_surprises
import settings_window
import time_jumps

SCENARIO_MODULES = [main_window, settings_window, no_surprises, time_jumps, journey]


def scenarios(only):
    for module in SCENARIO_MODULES:
        for name, test in vars(module).items():
            if name.startswith('test_') and (not only or any(part in name for part in only)):
                yield name, test


def main():
    exe, probe, shots = sys.argv[1:4]
    driver.configure(exe, probe, shots)
    driver.session.start()
    passed = failed = 0
    for name, test in scenarios(sys.argv[4:]):
        started = time.monotonic()
        try:
            test()
            passed += 1
            print(f'PASS {name} ({time.monotonic() - started:.1f} s)', flush=True)
        except Exception:
            failed += 1
            print(f'FAIL {name}', flush=True)
            traceback.print_exc()
            driver.screenshot('failed-' + name)
    print(f'{passed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
