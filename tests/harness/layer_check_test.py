#!/usr/bin/env python3
"""scripts/check-layers on copies of the tree with one fault planted each.

    layer_check_test.py <repository root>

Each case adds lines to one file of a fresh copy and expects the check to
fail with a message naming that file and the planted line; the unchanged
copy must pass.
"""

import os
import shutil
import subprocess
import sys
import tempfile

KEPT_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c', '.inl')
SKIPPED_TOP = {'tests', 'bench', 'build', '.git'}

# (name, file, lines appended, what the failure message must say after "file:line: ")
CASES = [
    ('upward include', 'geometry/Aabb.h', ['#include "ui/design/CutterPathDesignArea.h"'],
     'geometry includes ui/design/CutterPathDesignArea.h of design_page'),
    ('engine including the facade', 'toolpath/engine/PathGenerator.h',
     ['#include "workspace/Interaction.h"'],
     'toolpath_engine includes workspace/Interaction.h of workspace'),
    ('upward link', 'geometry/CMakeLists.txt', ['target_link_libraries(geometry PRIVATE workspace)'],
     'geometry links workspace'),
    ('target not placed', 'geometry/CMakeLists.txt', ['add_library(stray_target STATIC Aabb.cpp)'],
     'stray_target is not placed'),
]


def copy_tree(root, into):
    """The product's sources and CMake lists, and the layer list."""
    def ignore(folder, names):
        top = os.path.relpath(folder, root) == '.'
        return [n for n in names
                if (top and n in SKIPPED_TOP)
                or (os.path.isfile(os.path.join(folder, n))
                    and not n.endswith(KEPT_SUFFIXES) and n != 'CMakeLists.txt')]
    shutil.copytree(root, into, ignore=ignore, symlinks=True)
    shutil.copy(os.path.join(root, 'scripts', 'layers.txt'), os.path.join(into, 'scripts'))


def run_check(script, tree):
    return subprocess.run([sys.executable, script, '--root', tree], capture_output=True,
                          text=True)


def main():
    root = os.path.abspath(sys.argv[1])
    script = os.path.join(root, 'scripts', 'check-layers')
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        clean = os.path.join(scratch, 'clean')
        copy_tree(root, clean)
        result = run_check(script, clean)
        if result.returncode != 0:
            failures.append(f'unchanged copy: expected a pass, got:\n{result.stdout}')
        # One copy for every case: each fault is planted, checked and taken
        # out again, so the cases stay apart without a copy each.
        for name, rel, lines, said in CASES:
            path = os.path.join(clean, rel)
            with open(path) as f:
                original = f.read()
            text = original if original.endswith('\n') else original + '\n'
            planted_line = text.count('\n') + 1
            with open(path, 'w') as f:
                f.write(text + '\n'.join(lines) + '\n')
            try:
                result = run_check(script, clean)
            finally:
                with open(path, 'w') as f:
                    f.write(original)
            expected = f'{rel}:{planted_line}: {said}'
            if result.returncode == 0 or expected not in result.stdout:
                failures.append(f'{name}: expected a failure naming "{expected}", got '
                                f'status {result.returncode}:\n{result.stdout}{result.stderr}')
    for failure in failures:
        print(failure)
    print(f'{len(CASES) + 1 - len(failures)} of {len(CASES) + 1} layer-check cases passed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
