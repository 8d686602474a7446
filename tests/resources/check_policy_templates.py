#!/usr/bin/python3
"""Checks the administrative templates (resources/policy/) against the
policy values that the program reads, as its own table prints them: every
value of every task's key and of the policy key itself, written once, with
the program's range, and each task by a policy of its own.

    check_policy_templates.py POLICY_TABLE_EXE POLICY_DIR

Prints each fault found and exits with 1 when there is any.
"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

NS = 'http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions'
LANGUAGES = ['en-US', 'zh-CN']
REFERENCE = re.compile(r'\$\((string|presentation)\.([^)]*)\)')
# The control that shows each kind of element in the policy editor.
CONTROLS = {'enum': 'dropdownList', 'text': 'textBox', 'decimal': 'decimalTextBox', 'boolean': 'checkBox'}

faults = []


def fault(message):
    faults.append(message)
    print('FAULT: ' + message)


def tag(name):
    return f'{{{NS}}}{name}'


def local(element):
    return element.tag.rpartition('}')[2]


def read_table(exe):
    """{(key, name): description} of the values the program reads, and the
    keys of its tasks in order (the first is the policy key itself)."""
    values, tasks = {}, []
    for line in subprocess.run([exe], capture_output=True, text=True, check=True).stdout.splitlines():
        words = line.split()
        if words[0] == 'task':
            tasks.append(words[1])
            continue
        if words[0] not in ('value', 'setting'):
            sys.exit(f'{exe} printed a line this check does not know: {line!r}')
        whose, key, name, kind, rest = words[0], words[1], words[2], words[3], words[4:]
        if kind == 'number':
            value = dict(kind='number', lowest=int(rest[0]), highest=int(rest[1]),
                         required=rest[2] == 'required', absent=int(rest[3]))
        elif kind == 'clocktime':
            value = dict(kind='clocktime', required=rest[0] == 'required')
        else:
            sys.exit(f'{exe} printed a line this check does not know: {line!r}')
        values[(key, name)] = dict(value, task=whose == 'value')
    if not tasks or not values:
        sys.exit(f'{exe} printed no task or no values')
    return values, tasks


def parse(path, root_name):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        fault(f'{path}: {error}')
        return None
    if root.tag != tag(root_name):
        fault(f'{path}: the root element is {root.tag}, not {root_name} in {NS}')
        return None
    return root


def ids(root, name, path):
    found = [element.get('id') for element in root.iter(tag(name))]
    for duplicate in sorted({i for i in found if found.count(i) > 1}):
        fault(f'{path}: {name} id {duplicate!r} is defined more than once')
    return set(found)


def label(key, name, base):
    """A value as the faults name it: its name, after its subkey's."""
    if key == base:
        return name
    if key and key.startswith(base + '\\'):
        return key[len(base) + 1:] + '\\' + name
    return f'{key}\\{name}'


def decimal_of(holder):
    """The number of <decimal value="N"/> under `holder`, or None."""
    number = holder.find(tag('decimal')) if holder is not None else None
    return int(number.get('value')) if number is not None else None


def check_number(element, name, value):
    kind, lowest, highest = local(element), value['lowest'], value['highest']
    if kind == 'enum':
        numbers = [decimal_of(item.find(tag('value'))) for item in element.findall(tag('item'))]
        if None in numbers or sorted(numbers) != list(range(lowest, highest + 1)):
            fault(f'{name}: the enum items are {numbers}, the program takes {lowest}..{highest}')
    elif kind == 'decimal':
        # The schema's defaults when the attributes are left out.
        low, high = int(element.get('minValue', 0)), int(element.get('maxValue', 9999))
        if (low, high) != (lowest, highest):
            fault(f'{name}: the decimal takes {low}..{high}, the program takes {lowest}..{highest}')
        if element.get('storeAsText') == 'true':
            fault(f'{name}: stored as text, the program reads a number')
    elif kind == 'boolean':
        on, off = decimal_of(element.find(tag('trueValue'))), decimal_of(element.find(tag('falseValue')))
        if (on, off) != (1, 0) or (lowest, highest) != (0, 1):
            fault(f'{name}: the boolean writes {on} / {off}, the program takes {lowest}..{highest}')
    else:
        fault(f'{name}: a {kind} element, the program reads a number')


def check_clock_time(element, name):
    if local(element) != 'text':
        fault(f'{name}: a {local(element)} element, the program reads a clock time as text')
        return
    if int(element.get('maxLength', 1023)) < len('HH:MM'):
        fault(f'{name}: maxLength {element.get("maxLength")} cannot hold HH:MM')
    if element.get('expandable') == 'true':
        fault(f'{name}: expandable text is not the plain text the program reads')


def check_policy_value(policy, name, value):
    """A value that the policy itself writes: a number within the program's
    range when enabled and another when disabled."""
    if value['kind'] != 'number':
        fault(f'{name}: written by the policy itself, the program reads a {value["kind"]}')
        return
    on, off = decimal_of(policy.find(tag('enabledValue'))), decimal_of(policy.find(tag('disabledValue')))
    allowed = range(value['lowest'], value['highest'] + 1)
    if on is None or off is None or on == off or on not in allowed or off not in allowed:
        fault(f'{name}: the policy writes {on} enabled and {off} disabled, '
              f'the program takes {value["lowest"]}..{value["highest"]}')


def check_presentation(presentation, elements, described, path):
    """The controls: one for each element (`described` by its id), of its
    kind, with the program's meaning of an absent value as the default."""
    shown = set()
    for control in presentation:
        ref = control.get('refId')
        if ref is None:
            continue
        element = elements.get(ref)
        if element is None:
            fault(f'{path}: the {local(control)} refers to {ref!r}, which is no element of the policy')
            continue
        shown.add(ref)
        if CONTROLS.get(local(element)) != local(control):
            fault(f'{path}: {ref!r} is a {local(element)} shown as a {local(control)}')
        value = described.get(ref)
        if not value or value['kind'] != 'number' or value['required']:
            continue
        if local(control) == 'decimalTextBox' and int(control.get('defaultValue', 1)) != value['absent']:
            fault(f'{path}: {ref!r} shows {control.get("defaultValue", 1)} at first, '
                  f'the program takes an absent value as {value["absent"]}')
        if local(control) == 'checkBox' and (control.get('defaultChecked') == 'true') != (value['absent'] == 1):
            fault(f'{path}: {ref!r} is checked={control.get("defaultChecked", "false")} at first, '
                  f'the program takes an absent value as {value["absent"]}')
    for missing in sorted(set(elements) - shown):
        fault(f'{path}: no control for {missing!r}')


def main():
    exe, policy_dir = sys.argv[1:]
    values, tasks = read_table(exe)
    base, keys = tasks[0], {key for key, _ in values}
    admx_path = os.path.join(policy_dir, 'sundrevel.admx')
    admx = parse(admx_path, 'policyDefinitions')
    admls = {}
    for language in LANGUAGES:
        path = os.path.join(policy_dir, language, 'sundrevel.adml')
        admls[language] = (path, parse(path, 'policyDefinitionResources'))
    if admx is None or any(root is None for _, root in admls.values()):
        return report()

    strings = {language: ids(root, 'string', path) for language, (path, root) in admls.items()}
    presentations = {language: ids(root, 'presentation', path) for language, (path, root) in admls.items()}
    first = LANGUAGES[0]
    for language in LANGUAGES[1:]:
        for kind, found in (('string', strings), ('presentation', presentations)):
            if found[language] != found[first]:
                fault(f'{kind} ids only in {first}: {sorted(found[first] - found[language])}, '
                      f'only in {language}: {sorted(found[language] - found[first])}')

    for element in admx.iter():
        for text in element.attrib.values():
            for kind, name in REFERENCE.findall(text):
                for language in LANGUAGES:
                    if name not in (strings if kind == 'string' else presentations)[language]:
                        fault(f'{admls[language][0]}: no {kind} {name!r}, which {admx_path} refers to')

    defined = {'category': {c.get('name') for c in admx.iter(tag('category'))},
               'definition': {d.get('name') for d in admx.iter(tag('definition'))}}
    for kind, used in (('category', 'parentCategory'), ('definition', 'supportedOn')):
        for reference in admx.iter(tag(used)):
            ref = reference.get('ref')
            if ref is not None and ':' not in ref and ref not in defined[kind]:
                fault(f'{admx_path}: {used} {ref!r} names no {kind} of the file')

    written = []  # (key, value name, policy name), as often as each is written
    for policy in admx.iter(tag('policy')):
        policy_name, policy_key = policy.get('name'), policy.get('key')
        if policy_key not in keys:
            fault(f'policy {policy_name!r}: key {policy_key!r}, the program reads {sorted(keys)}')
        if policy.get('valueName'):
            name = policy.get('valueName')
            written.append((policy_key, name, policy_name))
            value = values.get((policy_key, name))
            if value is not None:
                check_policy_value(policy, label(policy_key, name, base), value)
        holder = policy.find(tag('elements'))
        elements = {element.get('id'): element for element in (holder if holder is not None else [])}
        described = {}
        for ref, element in elements.items():
            key, name = element.get('key') or policy_key, element.get('valueName')
            written.append((key, name, policy_name))
            value = values.get((key, name))
            if value is None:
                continue
            described[ref] = value
            shown_name = label(key, name, base)
            if value['kind'] == 'clocktime':
                check_clock_time(element, shown_name)
            else:
                check_number(element, shown_name, value)
            if value['required'] and local(element) != 'boolean' and element.get('required') != 'true':
                fault(f'{shown_name}: the program needs it, the element is not required="true"')
        presentation = REFERENCE.fullmatch(policy.get('presentation', ''))
        for path, root in admls.values():
            shown = [p for p in root.iter(tag('presentation')) if presentation and p.get('id') == presentation[2]]
            if shown:
                check_presentation(shown[0], elements, described, path)

    check_written(written, values, tasks, base, admx_path)
    return report()


def check_written(written, values, tasks, base, admx_path):
    """Every value of the program's is written once, and each task by one
    policy of its own."""
    pairs = [(key, name) for key, name, _ in written]
    for key, name in sorted({p for p in pairs if pairs.count(p) > 1}):
        fault(f'{admx_path}: value {label(key, name, base)} is written by more than one element')

    def shown(found):
        return ', '.join(sorted(label(key, name, base) for key, name in found)) or 'none'
    if set(pairs) != set(values):
        fault(f'values only in {admx_path}: {shown(set(pairs) - set(values))}; '
              f'only in the program: {shown(set(values) - set(pairs))}')
    for task in tasks:
        policies = sorted({p for key, name, p in written if key == task and values.get((key, name), {}).get('task')})
        if len(policies) > 1:
            fault(f'the task in {task} is written by the policies {policies}, not by one of its own')
    for policy in sorted({p for _, _, p in written}):
        held = sorted({key for key, name, p in written if p == policy and values.get((key, name), {}).get('task')})
        if len(held) > 1:
            fault(f'policy {policy!r} writes the tasks in {", ".join(held)}, each is a policy of its own')


def report():
    if faults:
        print(f'{len(faults)} faults in the administrative templates')
        return 1
    print('The administrative templates match the policy values that the program reads.')
    return 0


if __name__ == '__main__':
    sys.exit(main())
