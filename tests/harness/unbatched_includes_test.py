#!/usr/bin/env python3
"""scripts/check-unbatched on a small tree built here in unity batches.

    unbatched_includes_test.py <repository root> <case>

The tree is one library of three sources in a single batch: the first
includes the full type, the second and third only use it. Each case plants
the second source's and its header's lines; the batched build must pass in
every case (the batch is what hides a missing include), and the check must
fail naming the source that relies on its neighbour, or pass with no name.

The --since cases commit the tree at a base with the second source relying
on its neighbour or not, commit a change on top, and check only what the
change can have broken: a source is named only when it or a header it
includes changed, or when the base is unknown (then every source counts).
"""

import os
import subprocess
import sys
import tempfile

CMAKE = """\
cmake_minimum_required(VERSION 3.16)
project(neighbours CXX)
add_library(shapes STATIC First.cpp Second.cpp Third.cpp)
target_include_directories(shapes PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
"""

TREE = {
    'CMakeLists.txt': CMAKE,
    'Full.h': '#pragma once\nstruct Full\n{\n    int size = 3;\n};\n',
    'Forward.h': '#pragma once\nstruct Full;\nint sizeOf(const Full& full);\n',
    'First.cpp': '#include "Full.h"\n\nint sizeOf(const Full& full) { return full.size; }\n',
    'Third.cpp': '#include "Full.h"\n\nint third() { return Full().size; }\n',
}

# case -> (the second source, its header Uses.h, the source the check names
# or None for a pass)
CASES = {
    'ATreeIncludingWhatItUsesPasses': (
        '#include "Uses.h"\n\nint second() { return twice(Full()); }\n',
        '#pragma once\n#include "Full.h"\ninline int twice(const Full& f) { return 2 * f.size; }\n',
        None),
    'ASourceRelyingOnItsNeighbourFails': (
        '#include "Forward.h"\n\nint second() { return Full().size; }\n',
        '#pragma once\n',
        'Second.cpp'),
    'AHeaderRelyingOnItsNeighbourFails': (
        '#include "Uses.h"\n\nint second() { return twice(Full()); }\n',
        '#pragma once\n#include "Forward.h"\n'
        'inline int twice(const Full& f) { return 2 * f.size; }\n',
        'Second.cpp'),
}


RELYING = CASES['ASourceRelyingOnItsNeighbourFails']
HEADER_RELYING = CASES['AHeaderRelyingOnItsNeighbourFails']
INCLUDING = CASES['ATreeIncludingWhatItUsesPasses']

# case -> (the second source and Uses.h at the base, the files the next
# commit writes, the --since revision, the source the check names or None)
SINCE_CASES = {
    'AnUnchangedSourceIsNotCheckedAgain': (
        RELYING[:2], {'Third.cpp': TREE['Third.cpp'] + '\nint more() { return 1; }\n'},
        'HEAD~1', None),
    'AChangedSourceIsChecked': (
        INCLUDING[:2], {'Second.cpp': RELYING[0], 'Uses.h': RELYING[1]}, 'HEAD~1', 'Second.cpp'),
    'AChangedHeaderChecksItsIncluders': (
        INCLUDING[:2], {'Uses.h': HEADER_RELYING[1]}, 'HEAD~1', 'Second.cpp'),
    'AChangedBuildListChecksEverySource': (
        RELYING[:2], {'CMakeLists.txt': CMAKE + '# the same library\n'}, 'HEAD~1', 'Second.cpp'),
    'AnUnknownBaseChecksEverySource': (
        RELYING[:2], {'Third.cpp': TREE['Third.cpp'] + '\n'}, 'no-such-commit', 'Second.cpp'),
}


# The first source of the batch (First.cpp) has no neighbour before it to
# lean on: the batch's own compile checked it, and the check compiles only
# the other two.
FIRST_CASE = 'TheFirstSourceIsLeftToTheBuild'
CASES[FIRST_CASE] = INCLUDING


def left_to_the_build(checked):
    said = ('check-unbatched: 1 of 3 sources are first in their batch',
            'check-unbatched: 2 sources compile alone')
    if checked.returncode != 0 or not all(line in checked.stdout for line in said):
        print(f'expected First.cpp left to the build and two sources compiled, '
              f'got status {checked.returncode}:\n{checked.stdout}')
        return 1
    return 0


def run(arguments, folder):
    return subprocess.run(arguments, cwd=folder, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, check=False)


def write(tree, files):
    for rel, text in files.items():
        with open(os.path.join(tree, rel), 'w') as f:
            f.write(text)


def commit(tree, message):
    git = ['git', '-c', 'user.name=check', '-c', 'user.email=check@localhost']
    for arguments in (['init', '-q'], ['add', '-A'], ['commit', '-q', '-m', message]):
        done = run(git + arguments, tree)
        if done.returncode != 0:
            raise RuntimeError(f'git {arguments[0]} failed:\n{done.stdout}')


def main():
    root = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    if name not in CASES and name not in SINCE_CASES:
        print(f'no case {name}; the cases: {", ".join(list(CASES) + list(SINCE_CASES))}')
        return 1
    since = []
    with tempfile.TemporaryDirectory() as tree:
        if name in CASES:
            second, uses, named = CASES[name]
            write(tree, dict(TREE, **{'Second.cpp': second, 'Uses.h': uses}))
        else:
            (second, uses), change, revision, named = SINCE_CASES[name]
            write(tree, dict(TREE, **{'Second.cpp': second, 'Uses.h': uses,
                                      '.gitignore': 'build/\n'}))
            commit(tree, 'base')
            write(tree, change)
            commit(tree, 'change')
            since = ['--since', revision]
        build = os.path.join(tree, 'build')
        configured = run(['cmake', '-S', tree, '-B', build, '-G', 'Ninja',
                          '-DCMAKE_UNITY_BUILD=ON', '-DCMAKE_UNITY_BUILD_BATCH_SIZE=16',
                          '-DCMAKE_EXPORT_COMPILE_COMMANDS=ON'], tree)
        built = run(['cmake', '--build', build], tree)
        if configured.returncode != 0 or built.returncode != 0:
            print(f'the batched build must pass:\n{configured.stdout}{built.stdout}')
            return 1
        checked = run([sys.executable, os.path.join(root, 'scripts', 'check-unbatched'),
                       '--build', build, '--jobs', '2'] + since, tree)
    if name == FIRST_CASE:
        return left_to_the_build(checked)
    failing = [line.split(':')[0] for line in checked.stdout.splitlines()
               if line.endswith('compiles only inside its batch (include what it uses):')]
    if named is None:
        if checked.returncode != 0 or failing:
            print(f'expected a pass, got status {checked.returncode}:\n{checked.stdout}')
            return 1
        return 0
    expected = [os.path.join(tree, named)]
    if checked.returncode != 1 or failing != expected:
        print(f'expected only {expected} named, got status {checked.returncode}:\n'
              f'{checked.stdout}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
