#!/usr/bin/env python3
"""scripts/bench-run over two made-up programs under a one-second limit.

    bench_run_limit_test.py <repository root>

One program adds a row and ends; the other never ends on its own (it waits
on a pipe nobody writes). The run stops the second at its limit, kills it,
goes on, and the table holds the first one's row and a line saying the
second was stopped.
"""

import os
import subprocess
import sys
import tempfile

QUICK = '''#!/bin/sh
printf 'made-up case\\t2\\t4\\n' >>"$BRENWICK_BENCH_SUMMARY"
'''

# Writes its process id, then blocks for good on a FIFO without a writer.
STUCK = '''#!/bin/sh
echo $$ >"{pidfile}"
mkfifo "{fifo}"
exec cat "{fifo}"
'''


def write_program(path, text):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    os.chmod(path, 0o755)


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def main(root):
    script = os.path.join(root, 'scripts', 'bench-run')
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        quick = os.path.join(folder, 'bench_quick')
        stuck = os.path.join(folder, 'bench_stuck')
        pidfile = os.path.join(folder, 'stuck.pid')
        write_program(quick, QUICK)
        write_program(stuck, STUCK.format(pidfile=pidfile, fifo=os.path.join(folder, 'fifo')))
        # A display set keeps the run from starting Xvfb for the fakes.
        env = dict(os.environ, BRENWICK_BENCH_LIMIT='1', DISPLAY=':0')
        result = subprocess.run(['bash', script, stuck, quick], capture_output=True, text=True,
                                env=env, check=False)
        if result.returncode != 0:
            failures.append(f'exit status {result.returncode}: {result.stderr}')
        lines = [line.split() for line in result.stdout.splitlines()]
        if not any(line[:6] == ['==', 'bench_stuck:', 'exit', 'timeout', '1', 'in']
                   for line in lines):
            failures.append(f'no line gives the stopped program:\n{result.stdout}')
        if ['bench_stuck', 'stopped', 'at', 'its', '1', 's', 'limit'] not in lines:
            failures.append(f'the table does not say it was stopped:\n{result.stdout}')
        if ['bench_quick', 'made-up', 'case', '2.000', '4.000', '0.50'] not in lines:
            failures.append(f'the program after it lost its row:\n{result.stdout}')
        with open(pidfile, encoding='utf-8') as f:
            pid = int(f.read())
        if alive(pid):
            os.kill(pid, 9)
            failures.append('the stopped program is still running')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
