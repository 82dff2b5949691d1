#!/usr/bin/env python3
"""The sanitizer scripts' test run (sanitize_ctest in
scripts/sanitize-common.sh) on a small CTest tree made here.

    sanitize_counts_test.py <repository root> <case>

The tree holds two tests, Alpha.One and Beta.Two, each leaving a mark when
it runs. A selection whose every group finds a test runs and counts them;
one with a group that finds none, or that finds nothing at all, fails
naming what is missing, and runs nothing.
"""

import os
import subprocess
import sys
import tempfile

CMAKE = """\
cmake_minimum_required(VERSION 3.16)
project(counted NONE)
enable_testing()
add_test(NAME Alpha.One COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/ran-Alpha.One)
add_test(NAME Beta.Two COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/ran-Beta.Two)
"""

# case -> (ctest arguments, passes, text the output holds, tests that ran,
# and the programs each of which must give a test)
CASES = {
    'EveryGroupFoundRunsAndIsCounted': (['-R', 'Alpha|Beta'], True,
                                        'sanitize-case: 2 tests in', ['Alpha.One', 'Beta.Two'], []),
    'AGroupWithoutATestFailsAndRunsNothing': (
        ['-R', 'Alpha|Gamma'], False, 'no test in {build} for Gamma (of Alpha|Gamma)', [], []),
    # Alternatives in parentheses belong to their group: split there, each
    # half would be a broken pattern that finds nothing.
    'AGroupOfAlternativesIsOneGroup': (['-R', r'^(Alpha|Beta)\.(One|Two)$'], True,
                                       'sanitize-case: 2 tests in', ['Alpha.One', 'Beta.Two'], []),
    'AGroupOfAlternativesWithoutATestFails': (
        ['-R', r'Alpha|^(Gamma|Delta)\.'], False,
        r'no test in {build} for ^(Gamma|Delta)\. (of Alpha|^(Gamma|Delta)\.)', [], []),
    'NoTestAtAllFails': (['-R', 'Delta'], False, 'no test in {build} matches Delta', [], []),
    'AllTestsOfAFolderRun': ([], True, 'sanitize-case: 2 tests in', ['Alpha.One', 'Beta.Two'],
                             ['cmake']),
    'AProgramThatGivesNoTestFails': ([], False, 'no test in {build} for NoSuchTest', [],
                                     ['cmake', 'NoSuchTest']),
}


def main():
    root = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    if name not in CASES:
        print(f'no case {name}; the cases: {", ".join(CASES)}')
        return 1
    arguments, passes, said, ran, programs = CASES[name]
    with tempfile.TemporaryDirectory() as tree:
        with open(os.path.join(tree, 'CMakeLists.txt'), 'w') as f:
            f.write(CMAKE)
        build = os.path.join(tree, 'build')
        configured = subprocess.run(['cmake', '-S', tree, '-B', build], capture_output=True,
                                    text=True, check=False)
        if configured.returncode != 0:
            print(configured.stdout + configured.stderr)
            return 1
        # The function as a script calls it, under the script's own shell
        # options, with its name in $0.
        program = ('. "$1/scripts/sanitize-common.sh"; shift; '
                   'read -ra count_programs <<<"$COUNT_PROGRAMS"; sanitize_ctest "$@"')
        done = subprocess.run(['bash', '-c', program, 'sanitize-case', root, build, *arguments],
                              env=dict(os.environ, COUNT_PROGRAMS=' '.join(programs)),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              check=False)
        marks = sorted(entry[len('ran-'):] for entry in os.listdir(build)
                       if entry.startswith('ran-'))
    expected = said.format(build=build)
    if (done.returncode == 0) != passes or expected not in done.stdout or marks != ran:
        print(f'expected {"a pass" if passes else "a failure"} saying "{expected}" with '
              f'{ran} run; got status {done.returncode}, {marks} run:\n{done.stdout}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
