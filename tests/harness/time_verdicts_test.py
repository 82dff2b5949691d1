#!/usr/bin/env python3
"""No test sleeps or reads the wall clock for its verdict.

    time_verdicts_test.py <repository root> <case>

A test waits on state (tests/support/WaitFor.h's predicates, a fake's
counters) or moves an injected clock; a sleep, a qWait of some
milliseconds or a reading of the calendar clock in a test makes its
verdict depend on how loaded the machine is. The scan looks at every C++
file under tests/ but the fuzz targets; the waiting helpers themselves and
the fakes that answer late on purpose (a scripted delay of a peer, not a
verdict) are the only files that may sleep.
"""

import os
import re
import sys
import tempfile

FORBIDDEN = re.compile(
    r'\bQTest::qWait\s*\(\s*[0-9]|\bqWait\s*\(\s*[0-9]|\bQTest::qSleep\b|\bQThread::(m|u)?sleep\b'
    r'|\bsleep_for\b|\bsleep_until\b|\busleep\s*\(|\bnanosleep\s*\(|(?<![A-Za-z_])sleep\s*\('
    r'|\bQDateTime::currentMSecsSinceEpoch\b|\bsystem_clock::now\b')
# file -> why it may
ALLOWED = {
    'tests/support/WaitFor.h': 'the poll interval of the waits on state',
    'tests/support/fakeusb/FakeUsbMachine.cpp': "a scripted device's late answer",
    'tests/support/fakemachine/FakeMachine.cpp': "a scripted machine's late answer",
}


def findings(root):
    found = []
    tests = os.path.join(root, 'tests')
    for folder, _, names in os.walk(tests):
        rel_folder = os.path.relpath(folder, root)
        if rel_folder.split(os.sep)[:2] == ['tests', 'fuzz']:
            continue
        for name in sorted(names):
            if not name.endswith(('.cpp', '.h')):
                continue
            rel = os.path.join(rel_folder, name)
            if rel in ALLOWED:
                continue
            with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    code = line.split('//')[0]
                    if FORBIDDEN.search(code):
                        found.append(f'{rel}:{number}: {line.strip()}')
    return found


def main():
    root = os.path.abspath(sys.argv[1])
    case = sys.argv[2]
    if case == 'TheTestsHoldNone':
        found = findings(root)
        for line in found:
            print(f'{line}\n    (wait on state or move a clock: tests/support/WaitFor.h)')
        return 1 if found else 0
    if case == 'APlantedSleepIsNamed':
        with tempfile.TemporaryDirectory() as tree:
            os.makedirs(os.path.join(tree, 'tests', 'cloud'))
            planted = os.path.join(tree, 'tests', 'cloud', 'PlantedTest.cpp')
            with open(planted, 'w') as f:
                f.write('TEST(A, B)\n{\n    // sleep_for in a comment is fine\n'
                        '    QTest::qWait(200);\n    EXPECT_TRUE(done);\n}\n')
            found = findings(tree)
        expected = ['tests/cloud/PlantedTest.cpp:4: QTest::qWait(200);']
        if found != expected:
            print(f'expected {expected}, got {found}')
            return 1
        return 0
    print(f'no case {case}')
    return 1


if __name__ == '__main__':
    sys.exit(main())
