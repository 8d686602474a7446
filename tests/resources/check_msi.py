#!/usr/bin/python3
"""The Windows Installer package's tables, read back with msiinfo: what it
installs where, for all users, the event log's source, how a later version
replaces it, and that it runs nothing.

    check_msi.py SUNDREVEL.msi
"""

import subprocess
import sys

UPGRADE_CODE = '{6B1E4A8C-2D57-4F3A-9C61-0E8B5D7A4F21}'


def table(msi, name):
    """The rows of a table, each a list of its columns (the header rows left out)."""
    out = subprocess.run(['msiinfo', 'export', msi, name], capture_output=True, text=True, check=True).stdout
    return [line.split('\t') for line in out.splitlines()[3:]]


def main():
    msi = sys.argv[1]
    faults = []

    def expect(what, ok):
        if not ok:
            faults.append(what)

    properties = {row[0]: row[1] for row in table(msi, 'Property')}
    expect('per machine (ALLUSERS 1)', properties.get('ALLUSERS') == '1')
    expect('the stable upgrade code', properties.get('UpgradeCode') == UPGRADE_CODE)
    files = {row[2] for row in table(msi, 'File')}
    expect(f'the program, sundrevel.com and the templates, not {sorted(files)}',
           files == {'sundrevel.exe', 'sundrevel.com', 'sundrevel.admx', 'sundrevel.adml'})
    expect('both languages of the templates', sum(row[2] == 'sundrevel.adml' for row in table(msi, 'File')) == 2)
    directories = {row[0]: row for row in table(msi, 'Directory')}
    expect('under Program Files, in Sundrevel',
           directories['INSTALLDIR'][1] in ('ProgramFilesFolder', 'ProgramFiles64Folder')
           and directories['INSTALLDIR'][2] == 'Sundrevel')
    run = [row for row in table(msi, 'Registry') if row[2] == r'Software\Microsoft\Windows\CurrentVersion\Run']
    expect('the Run value under HKLM, starting in the tray',
           run == [run[0]] and run[0][1] == '2' and run[0][3] == 'SundrevelCN'
           and run[0][4] == '"[INSTALLDIR]sundrevel.exe" /tray')
    event_source = {row[3]: row[4] for row in table(msi, 'Registry') if row[1] == '2'
                    and row[2] == r'SYSTEM\CurrentControlSet\Services\EventLog\Application\Sundrevel'}
    expect(f'the event source: the installed program words its events, not {event_source}',
           event_source == {'EventMessageFile': '#%[INSTALLDIR]sundrevel.exe', 'TypesSupported': '#7'})
    shortcuts = table(msi, 'Shortcut')
    expect('a Start-menu entry for all users',
           len(shortcuts) == 1 and shortcuts[0][1] == 'ProgramMenuFolder' and shortcuts[0][4] == '[INSTALLDIR]sundrevel.exe')
    upgrades = table(msi, 'Upgrade')
    expect('an earlier version replaced, a later one refused',
           {row[6] for row in upgrades} == {'WIX_UPGRADE_DETECTED', 'WIX_DOWNGRADE_DETECTED'}
           and all(row[0] == UPGRADE_CODE for row in upgrades))
    # Run as an administrator, or as SYSTEM when deployed, it runs nothing,
    # least of all what a user's registry names: the per-machine program
    # takes a user's per-user copy away itself, with that user's rights.
    expect(f'no custom action, not {table(msi, "CustomAction")}', not table(msi, 'CustomAction'))
    expect("no search of a user's registry (HKCU)", all(row[1] != '1' for row in table(msi, 'RegLocator')))
    for fault in faults:
        print('FAULT:', fault)
    print(f'{len(faults)} faults in {msi}')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
