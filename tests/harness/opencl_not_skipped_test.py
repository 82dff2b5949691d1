#!/usr/bin/env python3
"""An OpenCL test on a machine that has no OpenCL platform.

    opencl_not_skipped_test.py <OpenCL test program> <test filter> <case>

The ICD loader is pointed at an empty vendor folder, so the program finds no
device. In the suite that is a failure; with BRENWICK_OPENCL_OPTIONAL=1 the
test is skipped and the program exits with CTest's skip code (77).
"""

import os
import subprocess
import sys
import tempfile

SKIP_EXIT_CODE = 77


def run(program, test_filter, optional):
    with tempfile.TemporaryDirectory() as vendors:
        environment = dict(os.environ, OCL_ICD_VENDORS=vendors)
        environment.pop('BRENWICK_OPENCL_OPTIONAL', None)
        if optional:
            environment['BRENWICK_OPENCL_OPTIONAL'] = '1'
        return subprocess.run([program, f'--gtest_filter={test_filter}'], env=environment,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              check=False)


def main():
    program, test_filter, case = sys.argv[1:4]
    if case == 'AMissingDeviceFails':
        done = run(program, test_filter, optional=False)
        if done.returncode in (0, SKIP_EXIT_CODE) or 'BRENWICK_OPENCL_OPTIONAL' not in done.stdout:
            print(f'expected a failure naming the switch, got {done.returncode}:\n{done.stdout}')
            return 1
        return 0
    if case == 'TheSwitchSkipsWithTheSkipCode':
        done = run(program, test_filter, optional=True)
        if done.returncode != SKIP_EXIT_CODE or '[  SKIPPED ]' not in done.stdout:
            print(f'expected a skip with code {SKIP_EXIT_CODE}, got {done.returncode}:\n'
                  f'{done.stdout}')
            return 1
        return 0
    print(f'no case {case}')
    return 1


if __name__ == '__main__':
    sys.exit(main())
