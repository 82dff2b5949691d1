#!/usr/bin/env python3
"""The sanitize scripts' ThreadSanitizer suppressions hide no race of ours.

    tsan_suppressions_test.py <repository root> <PlantedRaces program> <case>

Runs one case of the program (built with ThreadSanitizer) under
scripts/tsan.supp with the options the sanitize scripts use for the Qt
side: a planted race ("...Racing...") must be reported, pointing into the
planted program; its control, the same program without the race, must run
to its end without a report.
"""

import os
import subprocess
import sys

REPORT = 'WARNING: ThreadSanitizer: data race'


def main():
    root, program, case = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    suppressions = os.path.join(root, 'scripts', 'tsan.supp')
    env = dict(os.environ)
    env['TSAN_OPTIONS'] = ('halt_on_error=1:second_deadlock_stack=1:'
                           f'ignore_noninstrumented_modules=1:suppressions={suppressions}')
    env.setdefault('QT_QPA_PLATFORM', 'offscreen')
    result = subprocess.run([program, case], capture_output=True, text=True, env=env,
                            timeout=600)
    said = result.stdout + result.stderr
    if 'Racing' in case:
        if REPORT not in said or 'PlantedRaces.cpp' not in said:
            print(f'the planted race of {case} was not reported (status {result.returncode}):\n'
                  f'{said}')
            return 1
        return 0
    if result.returncode != 0 or REPORT in said or 'done' not in result.stdout:
        print(f'{case}, without a race, did not run clean (status {result.returncode}):\n{said}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
