#!/usr/bin/env python3
"""scripts/bench-table on a made-up run of three programs.

    bench_table_test.py <repository root>

One program compared three cases (one of them written twice over a broken
line, one far ahead of its peer), one failed, one compared nothing: every
program gets its rows, R is Brenwick's time over the peer's with two
significant digits at least, and the columns line up. Below the table,
each row whose sides were not timed in turns says how: not recorded, one
after the other, or each side another way.
"""

import os
import subprocess
import sys
import tempfile


def write(folder, name, text):
    with open(os.path.join(folder, name), 'w', encoding='utf-8') as f:
        f.write(text)


def main(root):
    script = os.path.join(root, 'scripts', 'bench-table')
    with tempfile.TemporaryDirectory() as folder:
        write(folder, 'bench_merge.tsv',
              'rows vs sqlite3 shell\t2293.2\t279\tin turns, median of 5\t'
              'in turns, median of 5\n'
              'broken line without fields\n'
              'small case\t0.5\t2\tone after the other, one run of 3 iterations\t'
              'one after the other, one run of 3 iterations\n'
              'far ahead\t0.01\t25\tin turns, median of 5\tin turns, median of 3\n')
        write(folder, 'bench_old.tsv', 'unstated\t1\t2\n')
        write(folder, 'bench_old.status', '0\n')
        write(folder, 'bench_merge.status', '0\n')
        write(folder, 'bench_crash.status', '134\n')
        write(folder, 'bench_alone.tsv', '')
        write(folder, 'bench_alone.status', '0\n')
        result = subprocess.run([sys.executable, script, folder], capture_output=True,
                                text=True, check=False)
    failures = []
    if result.returncode != 0:
        failures.append(f'exit status {result.returncode}: {result.stderr}')
    lines = result.stdout.splitlines()
    expected = [
        ['program', 'case', 'Brenwick', 'ms', 'peer', 'ms', 'R'],
        None,  # the rule
        ['bench_alone', '(no', 'peer', 'compared)'],
        ['bench_crash', 'failed', '(exit', '134)'],
        ['bench_merge', 'rows', 'vs', 'sqlite3', 'shell', '2293.2', '279.0', '8.22'],
        ['bench_merge', 'small', 'case', '0.500', '2.000', '0.25'],
        # Far below 0.01, R keeps two significant digits.
        ['bench_merge', 'far', 'ahead', '0.010', '25.0', '0.00040'],
        ['bench_old', 'unstated', '1.000', '2.000', '0.50'],
        ['rows', 'not', 'timed', 'in', 'turns:'],
        'bench_merge, small case: one after the other, one run of 3 iterations'.split(),
        ('bench_merge, far ahead: UNLIKE: ours in turns, median of 5; peer in turns, '
         'median of 3').split(),
        'bench_old, unstated: not recorded'.split(),
    ]
    if len(lines) != len(expected):
        failures.append(f'{len(lines)} lines, not {len(expected)}:\n{result.stdout}')
    else:
        for line, words in zip(lines, expected):
            if words is not None and line.split() != words:
                failures.append(f'"{line}" is not {words}')
        if set(lines[1]) - {'-', ' '}:
            failures.append(f'the rule is "{lines[1]}"')
        # The R column ends in the same place on every row.
        ends = {len(line) for line in (lines[0], lines[4], lines[5], lines[6], lines[7])}
        if len(ends) != 1:
            failures.append(f'the rows of numbers end at {sorted(ends)}')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
