#!/usr/bin/env python3
"""scripts/check-unbatched on a small tree built here in unity batches.

    unbatched_includes_test.py <repository root> <case>

The tree is one library of three sources in a single batch: the first
includes the full type, the second and third only use it. Each case plants
the second source's and its header's lines; the batched build must pass in
every case (the batch is what hides a missing include), and the check must
fail naming the source that relies on its neighbour, or pass with no name.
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


def run(arguments, folder):
    return subprocess.run(arguments, cwd=folder, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, check=False)


def main():
    root = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    if name not in CASES:
        print(f'no case {name}; the cases: {", ".join(CASES)}')
        return 1
    second, uses, named = CASES[name]
    with tempfile.TemporaryDirectory() as tree:
        files = dict(TREE, **{'Second.cpp': second, 'Uses.h': uses})
        for rel, text in files.items():
            with open(os.path.join(tree, rel), 'w') as f:
                f.write(text)
        build = os.path.join(tree, 'build')
        configured = run(['cmake', '-S', tree, '-B', build, '-G', 'Ninja',
                          '-DCMAKE_UNITY_BUILD=ON', '-DCMAKE_UNITY_BUILD_BATCH_SIZE=16',
                          '-DCMAKE_EXPORT_COMPILE_COMMANDS=ON'], tree)
        built = run(['cmake', '--build', build], tree)
        if configured.returncode != 0 or built.returncode != 0:
            print(f'the batched build must pass:\n{configured.stdout}{built.stdout}')
            return 1
        checked = run([sys.executable, os.path.join(root, 'scripts', 'check-unbatched'),
                       '--build', build, '--jobs', '2'], tree)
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
