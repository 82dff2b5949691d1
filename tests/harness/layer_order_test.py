#!/usr/bin/env python3
"""The order of the libraries is written once, in scripts/layers.txt, and a
folder shows its layer.

    layer_order_test.py <repository root> <case>

ContributingPointsToTheOneOrder reads the tree's own CONTRIBUTING.md: it
names scripts/layers.txt as the order and holds no outline of its own (a
paragraph naming many of the listed libraries' folders is one). The other
cases run scripts/check-layers on a small tree made here, whose layers file
is written by the case: a library listed below its parent folder's library
fails naming its line unless a comment beside it says why.
"""

import os
import re
import subprocess
import sys
import tempfile

TREE = {
    'base/CMakeLists.txt': 'add_library(records STATIC Log.cpp)\n',
    'base/Log.cpp': '',
    'engine/CMakeLists.txt': 'add_library(engine STATIC Path.cpp)\n',
    'engine/Path.cpp': '',
    'engine/part/CMakeLists.txt': 'add_library(part STATIC Part.cpp)\n',
    'engine/part/Part.cpp': '',
    'engine/Words.cpp': '',
}
TOP = 'records base\n'

# case -> (the layers file after its first line, the line the failure names
# with what it says after "scripts/layers.txt:N: ", or None for a pass)
CASES = {
    'ASubLibraryAboveItsFolderPasses': ('engine engine\npart engine/part\n', None),
    'ASubLibraryBelowItsFolderFails': (
        'part engine/part\nengine engine\n',
        (2, "part (engine/part) sits below engine, its parent folder's target: "
            'say why in a comment beside it')),
    'ASubLibraryBelowItsFolderWithAReasonPasses': (
        'part engine/part  # below engine: the parts it is built from\nengine engine\n', None),
    # A target of single files is placed by the folder that holds them.
    'AFileTargetBelowItsFolderFails': (
        'words engine/Words\nengine engine\npart engine/part\n',
        (2, "words (engine/Words) sits below engine, its parent folder's target: "
            'say why in a comment beside it')),
    # A reason on the line above is not beside the entry.
    'AReasonOnTheLineAboveIsNotBesideIt': (
        '# below engine: the parts it is built from\npart engine/part\nengine engine\n',
        (3, "part (engine/part) sits below engine, its parent folder's target: "
            'say why in a comment beside it')),
}

# More listed folders than this in one paragraph or list item of
# CONTRIBUTING.md is an outline of the order written a second time; the
# rules it states name a few libraries each.
OUTLINE_FOLDERS = 8


def contributing_points_to_the_order(root):
    with open(os.path.join(root, 'CONTRIBUTING.md')) as f:
        text = f.read()
    if 'scripts/layers.txt' not in text:
        print('CONTRIBUTING.md does not name scripts/layers.txt')
        return 1
    folders = set()
    with open(os.path.join(root, 'scripts', 'layers.txt')) as f:
        for line in f:
            words = line.split('#', 1)[0].split()
            folders.update(w for w in words[1:] if '.' not in os.path.basename(w))
    for paragraph in re.split(r'\n\s*\n|\n(?=- )', text):
        named = sorted({m for m in re.findall(r'`([A-Za-z0-9_/]+)/?`', paragraph)
                        if m in folders})
        if len(named) > OUTLINE_FOLDERS:
            print('CONTRIBUTING.md outlines an order of its own, naming '
                  f'{", ".join(named)}:\n{paragraph}')
            return 1
    return 0


def main():
    root = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    if name == 'ContributingPointsToTheOneOrder':
        return contributing_points_to_the_order(root)
    if name not in CASES:
        print(f'no case {name}; the cases: ContributingPointsToTheOneOrder, {", ".join(CASES)}')
        return 1
    layers, said = CASES[name]
    with tempfile.TemporaryDirectory() as tree:
        for rel, text in dict(TREE, **{'scripts/layers.txt': TOP + layers}).items():
            path = os.path.join(tree, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        result = subprocess.run(
            [sys.executable, os.path.join(root, 'scripts', 'check-layers'), '--root', tree],
            capture_output=True, text=True)
    if said is None:
        if result.returncode != 0 or result.stdout:
            print(f'expected a pass, got status {result.returncode}:\n{result.stdout}'
                  f'{result.stderr}')
            return 1
        return 0
    expected = f'scripts/layers.txt:{said[0]}: {said[1]}'
    if result.returncode == 0 or result.stdout.splitlines() != [expected]:
        print(f'expected only "{expected}", got status {result.returncode}:\n'
              f'{result.stdout}{result.stderr}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
