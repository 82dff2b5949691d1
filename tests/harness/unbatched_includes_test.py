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
import time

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
        RELYING[:2], {'CMakeLists.txt': CMAKE + 'target_compile_definitions(shapes PRIVATE SHAPES=1)\n'},
        'HEAD~1', 'Second.cpp'),
    # Listing one more folder changes no command of the sources already
    # there: only the new folder's sources are checked.
    'AFolderAddedToTheBuildListChecksOnlyItsSources': (
        RELYING[:2], {'CMakeLists.txt': CMAKE + 'add_subdirectory(more)  # a second library\n',
                      'more/CMakeLists.txt': 'add_library(more STATIC More.cpp)\n',
                      'more/More.cpp': 'int more() { return 1; }\n'}, 'HEAD~1', None),
    'AnUnknownBaseChecksEverySource': (
        RELYING[:2], {'Third.cpp': TREE['Third.cpp'] + '\n'}, 'no-such-commit', 'Second.cpp'),
}


# A push of two commits: the first makes Second.cpp lean on its neighbour,
# the second touches only Third.cpp. The head CI checked before the push
# (kept in the state file) covers both; HEAD~1 alone, the second only. No
# state file checks the commits of the push window before HEAD (every
# source here, where the whole history is that young); with a base older
# than the window, a source it already broke is left to the check that
# passed it then. A pass writes HEAD into the state file. Without a state
# file, the head the tree records in .ci/unbatched-checked is the base when
# HEAD descends from it, whatever its age.
EVERY_COMMIT_CASES = {
    'WithoutACheckedHeadTheTreeRecordIsTheBase': ('in-tree', None),
    'ATreeRecordOffTheHistoryIsNotTheBase': ('in-tree-elsewhere', 'Second.cpp'),
    'APushOfSeveralCommitsIsCheckedWhole': ('base', 'Second.cpp'),
    'WithoutACheckedHeadEverySourceIsChecked': (None, 'Second.cpp'),
    'ACheckedHeadOffTheHistoryChecksEverySource': ('elsewhere', 'Second.cpp'),
    'APassRecordsTheHeadItChecked': ('passing', None),
    'WithoutACheckedHeadThePushWindowIsChecked': ('old', None),
}


# The first source of the batch (First.cpp) has no neighbour before it to
# lean on: the batch's own compile checked it, and the check compiles only
# the other two.
FIRST_CASE = 'TheFirstSourceIsLeftToTheBuild'
CASES[FIRST_CASE] = INCLUDING


# A source GCC takes and clang refuses (GCC folds std::sqrt in a constant
# expression, clang does not) fails the check, the batch's first source as
# well: no build compiles any with clang. case -> the source that holds it.
ONLY_GCC_TAKES = ('#include <cmath>\n\nconstexpr double kRootTwo = std::sqrt(2.0);\n'
                  'double rootTwo() { return kRootTwo; }\n')
CLANG_CASES = {
    'ASourceOnlyGccTakesFails': 'Second.cpp',
    'AFirstSourceOnlyGccTakesFails': 'First.cpp',
}
CLANG_REFUSES = 'does not compile with clang++-14:'


def left_to_the_build(checked):
    said = ('check-unbatched: 1 of 3 sources are first in their batch',
            'check-unbatched: 2 sources compile alone')
    if checked.returncode != 0 or not all(line in checked.stdout for line in said):
        print(f'expected First.cpp left to the build and two sources compiled, '
              f'got status {checked.returncode}:\n{checked.stdout}')
        return 1
    return 0


def refused_by_clang(checked, source):
    """Whether the check failed naming `source` as clang's refusal only."""
    refused = [line.split(':')[0] for line in checked.stdout.splitlines()
               if line.endswith(CLANG_REFUSES)]
    alone = [line for line in checked.stdout.splitlines()
             if line.endswith('compiles only inside its batch (include what it uses):')]
    if checked.returncode != 1 or refused != [source] or alone:
        print(f'expected only {source} refused by clang, got status '
              f'{checked.returncode}:\n{checked.stdout}')
        return 1
    return 0


def run(arguments, folder):
    return subprocess.run(arguments, cwd=folder, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, check=False)


def write(tree, files):
    for rel, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(tree, rel)), exist_ok=True)
        with open(os.path.join(tree, rel), 'w') as f:
            f.write(text)


def commit(tree, message, date=None):
    git = ['git', '-c', 'user.name=check', '-c', 'user.email=check@localhost']
    environment = dict(os.environ)
    if date:
        environment.update(GIT_AUTHOR_DATE=date, GIT_COMMITTER_DATE=date)
    for arguments in (['init', '-q'], ['add', '-A'], ['commit', '-q', '-m', message]):
        done = subprocess.run(git + arguments, cwd=tree, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, check=False,
                              env=environment)
        if done.returncode != 0:
            raise RuntimeError(f'git {arguments[0]} failed:\n{done.stdout}')


def head(tree):
    return run(['git', 'rev-parse', 'HEAD'], tree).stdout.strip()


def build_tree(tree):
    build = os.path.join(tree, 'build')
    configured = run(['cmake', '-S', tree, '-B', build, '-G', 'Ninja',
                      '-DCMAKE_UNITY_BUILD=ON', '-DCMAKE_UNITY_BUILD_BATCH_SIZE=16',
                      '-DCMAKE_EXPORT_COMPILE_COMMANDS=ON'], tree)
    built = run(['cmake', '--build', build], tree)
    if configured.returncode != 0 or built.returncode != 0:
        print(f'the batched build must pass:\n{configured.stdout}{built.stdout}')
        return None
    return build


def every_commit(root, name):
    checked_base, named = EVERY_COMMIT_CASES[name]
    with tempfile.TemporaryDirectory() as tree:
        # An old base already holds a source that leans on its neighbour:
        # the push, ten hours later, touches only Third.cpp.
        old = checked_base in ('old', 'in-tree', 'in-tree-elsewhere')
        base_files = {'Second.cpp': RELYING[0], 'Uses.h': RELYING[1]} if old else \
            {'Second.cpp': INCLUDING[0], 'Uses.h': INCLUDING[1]}
        write(tree, dict(TREE, **base_files, **{'.gitignore': 'build/\nstate/\n'}))
        # The tree record's head is an hour old: inside the push window,
        # which alone would check every source of this young history.
        age = 10 * 3600 if checked_base == 'old' else 3600
        commit(tree, 'base', f'@{int(time.time()) - age} +0000' if old else None)
        base = head(tree)
        if checked_base in ('in-tree', 'in-tree-elsewhere'):
            recorded_base = base if checked_base == 'in-tree' else '0123456789abcdef' * 2 + '01234567'
            write(tree, {'.ci/unbatched-checked': recorded_base + '\n'})
        if checked_base not in ('passing', 'old', 'in-tree', 'in-tree-elsewhere'):
            write(tree, {'Second.cpp': RELYING[0], 'Uses.h': RELYING[1]})
            commit(tree, 'first of the push')
        write(tree, {'Third.cpp': TREE['Third.cpp'] + '\nint more() { return 1; }\n'})
        commit(tree, 'second of the push')
        build = build_tree(tree)
        if build is None:
            return 1
        state = os.path.join(tree, 'state', 'unbatched-checked')
        if checked_base in ('base', 'passing'):
            os.makedirs(os.path.dirname(state))
            with open(state, 'w', encoding='utf-8') as f:
                f.write(base + '\n')
        elif checked_base == 'elsewhere':
            os.makedirs(os.path.dirname(state))
            with open(state, 'w', encoding='utf-8') as f:
                f.write('0123456789abcdef0123456789abcdef01234567\n')
        checked = run([sys.executable, os.path.join(root, 'scripts', 'check-unbatched'),
                       '--build', build, '--jobs', '2', '--since-checked', state], tree)
        failing = [line.split(':')[0] for line in checked.stdout.splitlines()
                   if line.endswith('compiles only inside its batch (include what it uses):')]
        recorded = None
        if os.path.isfile(state):
            with open(state, encoding='utf-8') as f:
                recorded = f.read().strip()
        if named is None:
            window = 'the commits of the 4 hours before HEAD are checked'
            if checked_base == 'old' and window not in checked.stdout:
                print(f'expected the push window checked, got:\n{checked.stdout}')
                return 1
            if checked.returncode != 0 or failing or recorded != head(tree):
                print(f'expected a pass recording {head(tree)}, got status '
                      f'{checked.returncode}, recorded {recorded}:\n{checked.stdout}')
                return 1
            return 0
        expected = [os.path.join(tree, named)]
        if checked.returncode != 1 or failing != expected or recorded == head(tree):
            print(f'expected only {expected} named and nothing recorded, got status '
                  f'{checked.returncode}, recorded {recorded}:\n{checked.stdout}')
            return 1
    return 0


def main():
    root = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    if name in EVERY_COMMIT_CASES:
        return every_commit(root, name)
    if name not in CASES and name not in SINCE_CASES and name not in CLANG_CASES:
        every = list(CASES) + list(SINCE_CASES) + list(EVERY_COMMIT_CASES) + list(CLANG_CASES)
        print(f'no case {name}; the cases: {", ".join(every)}')
        return 1
    since = []
    with tempfile.TemporaryDirectory() as tree:
        if name in CASES:
            second, uses, named = CASES[name]
            write(tree, dict(TREE, **{'Second.cpp': second, 'Uses.h': uses}))
        elif name in CLANG_CASES:
            second, uses, _ = INCLUDING
            named = CLANG_CASES[name]
            write(tree, dict(TREE, **{'Second.cpp': second, 'Uses.h': uses}))
            with open(os.path.join(tree, named), 'a', encoding='utf-8') as f:
                f.write(ONLY_GCC_TAKES)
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
    if name in CLANG_CASES:
        return refused_by_clang(checked, os.path.join(tree, named))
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
