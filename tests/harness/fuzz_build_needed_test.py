#!/usr/bin/env python3
"""scripts/fuzz-build-needed over the test build's own import target.

    fuzz_build_needed_test.py <repository root> <build folder> <case>

Each case hands the script's reading a planted set of changed files (what
scripts/check-unbatched's changes_since would find since a base) and asks
whether the fuzz build of the import target is needed: a change to what it
compiles (a source of a library it links, a header one of them includes
through another library, a folder's CMakeLists.txt, a command-wide file,
the fuzz targets and scripts) needs it; a change elsewhere does not.
"""

import importlib.machinery
import importlib.util
import os
import sys

TARGET = 'fuzz_replay_excellon'


def load(root):
    path = os.path.join(root, 'scripts', 'fuzz-build-needed')
    loader = importlib.machinery.SourceFileLoader('fuzz_build_needed', path)
    spec = importlib.util.spec_from_loader('fuzz_build_needed', loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


# case -> (changed files relative to the root, folders whose CMakeLists.txt
# changed, every command changed, whether the build is needed)
CASES = {
    'AReaderSourceNeedsIt': (['import/LoadingManager.cpp'], [], False, True),
    'AHeaderALinkedLibraryIncludesNeedsIt': (['geometry/FileHelper.h'], [], False, True),
    'AFolderListOfALinkedLibraryNeedsIt': ([], ['import/'], False, True),
    'TheFuzzTargetsNeedIt': (['tests/fuzz/ExcellonFuzz.cpp'], [], False, True),
    'ACommandWideChangeNeedsIt': ([], [], True, True),
    'TheDevicePagesDoNot': (['ui/device/AtcToolConfirmation.cpp'], ['ui/device/'], False, False),
    'NothingChangedDoesNot': ([], [], False, False),
}


def main():
    root, build, name = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    if name not in CASES:
        print(f'no case {name}; the cases: {", ".join(CASES)}')
        return 1
    files, folders, everything, needed = CASES[name]
    script = load(root)
    unbatched = script.load_check_unbatched()
    tree = unbatched.source_root(build) or root
    for path in files:
        if not os.path.isfile(os.path.join(tree, path)):
            print(f'the planted change {path} is no file of {tree}: update the case')
            return 1
    unbatched.changes_since = lambda _tree, _since: unbatched.Changes(
        everything, {os.path.join(tree, path) for path in files},
        [os.path.join(tree, folder) for folder in folders], set())
    reason = script.why_needed(unbatched, build, 'BASE', TARGET)
    if bool(reason) != needed:
        print(f'needed: {reason!r}; expected the build to be '
              f'{"needed" if needed else "left out"}')
        return 1
    print(reason or 'not needed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
