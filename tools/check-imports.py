#!/usr/bin/python3
"""Checks that an exe imports only DLLs of the system and only functions
that Windows XP has (the list in xp-imports.txt beside this script).

    check-imports.py EXE OBJDUMP
"""
import os
import re
import subprocess
import sys

SYSTEM_DLLS = {'ADVAPI32.DLL', 'COMCTL32.DLL', 'GDI32.DLL', 'GDIPLUS.DLL', 'KERNEL32.DLL', 'MSVCRT.DLL',
               'OLE32.DLL', 'OLEACC.DLL', 'OLEAUT32.DLL', 'SHELL32.DLL', 'USER32.DLL', 'UXTHEME.DLL'}


def imports(exe, objdump):
    found, dll = set(), None
    for line in subprocess.run([objdump, '-p', exe], capture_output=True, text=True, check=True).stdout.splitlines():
        named = re.match(r'\s*DLL Name: (\S+)', line)
        if named:
            dll = named.group(1).upper()
            continue
        function = re.match(r'\t[0-9a-f]+\t\s*\d+\s+(\S+)', line)
        if dll and function:
            found.add(f'{dll}: {function.group(1)}')
    return found


def main():
    exe, objdump = sys.argv[1:3]
    allowed_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'xp-imports.txt')
    with open(allowed_file) as listed:
        allowed = {line.strip() for line in listed if line.strip() and not line.startswith('#')}
    found = imports(exe, objdump)
    dlls = {item.split(':')[0] for item in found}
    problems = [f'not a system DLL: {dll}' for dll in sorted(dlls - SYSTEM_DLLS)]
    problems += [f'not known to be in Windows XP: {item}' for item in sorted(found - allowed)]
    for problem in problems:
        print(problem)
    print(f'{len(found)} imports from {len(dlls)} DLLs checked')
    return 1 if problems or not found else 0


if __name__ == '__main__':
    sys.exit(main())
