#!/usr/bin/env python3
"""scripts/fuzz itself: its list, its build and what a run keeps.

    fuzz_script_test.py <repository root> <fuzz build folder> <case>

The build folder is the fuzz tree scripts/fuzz makes (clang, the fuzzer's
instrumentation, every source a unit of its own), kept in the test build so
that later runs only rebuild what changed. It is configured unoptimized
(FUZZ_UNOPTIMIZED): these cases show that the targets build and run, which
the optimizer adds nothing to but about a third of the build's time. The
corpora the runs write are copies in a temporary folder; the kept ones in
tests/data/fuzz/ are only read.
"""

import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile

# ctest's SKIP_RETURN_CODE for the cases that have nothing to check.
SKIPPED = 77
TARGET_CALL = re.compile(r'^brenwick_add_fuzz_target\(([A-Za-z0-9-]+)', re.M)


def fuzz(root, build, *arguments, corpora=None):
    environment = dict(os.environ, FUZZ_BUILD=build, FUZZ_UNOPTIMIZED='1',
                       JOBS=os.environ.get('JOBS', '3'))
    if corpora:
        environment['FUZZ_CORPORA'] = corpora
    return subprocess.run([os.path.join(root, 'scripts', 'fuzz'), *arguments], cwd=root,
                          env=environment, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, check=False)


def listed(root, build):
    done = fuzz(root, build, '--list')
    return done.returncode, done.stdout.split()


def the_list_names_every_target(root, build):
    """Every target CMake defines is listed, and every listed one is
    defined."""
    with open(os.path.join(root, 'tests', 'fuzz', 'CMakeLists.txt'), encoding='utf-8') as f:
        defined = set(TARGET_CALL.findall(f.read()))
    status, names = listed(root, build)
    if status != 0 or not defined:
        return f'--list failed ({status}) or no target defined'
    missing = sorted(defined - set(names))
    unknown = sorted(set(names) - defined)
    if missing or unknown or len(names) != len(set(names)):
        return f'not listed: {missing}; listed but not defined: {unknown}; list: {names}'
    return None


def an_import_target_builds_alone(root, build):
    """A target over the file readers (import and everything below it),
    built as a run builds it: every source alone, so an include that only
    a unity batch brought in fails here. Unoptimized, as the tree is.

    In CI the build is left out when nothing it is made of changed since
    the head of the last passing build on the runner (kept beside the
    check of every source alone, see scripts/fuzz-build-needed): on a
    fresh clone it costs minutes, and what it checks passed there."""
    needed = os.path.join(root, 'scripts', 'fuzz-build-needed')
    record = None
    if os.environ.get('CI') == 'true':
        state = os.environ.get('BRENWICK_CI_STATE') or os.path.join(
            os.environ.get('XDG_STATE_HOME') or os.path.expanduser('~/.local/state'),
            'brenwick')
        record = os.path.join(state, 'fuzz-build-checked')
        asked = subprocess.run([needed, '--build', os.path.dirname(build), '--since-checked',
                                record, 'fuzz_replay_excellon'],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               check=False)
        print(asked.stdout.strip())
        if asked.returncode == 1:
            return SKIPPED
    done = fuzz(root, build, '--build', 'excellon')
    if done.returncode != 0:
        return f'scripts/fuzz --build excellon failed:\n{done.stdout[-6000:]}'
    cache = open(os.path.join(build, 'CMakeCache.txt')).read()
    if 'CMAKE_UNITY_BUILD:BOOL=ON' in cache:
        return 'the fuzz tree is configured with unity batches'
    if 'CMAKE_BUILD_TYPE:STRING=Debug' not in cache:
        return 'the fuzz tree is not the unoptimized one FUZZ_UNOPTIMIZED asks for'
    if not os.access(os.path.join(build, 'tests', 'fuzz', 'fuzz-excellon'), os.X_OK):
        return 'no fuzz-excellon program was built'
    if record:
        subprocess.run([needed, '--build', os.path.dirname(build), '--record', record],
                       check=True)
    return None


def files(folder):
    return {name: os.path.join(folder, name) for name in os.listdir(folder)}


def a_clean_run_only_adds(root, build):
    """A short clean run keeps every kept input, byte for byte, however
    little it adds today (here a second copy of one); --minimize then
    drops the copy."""
    with tempfile.TemporaryDirectory() as corpora:
        corpus = os.path.join(corpora, 'squeezer')
        shutil.copytree(os.path.join(root, 'tests', 'data', 'fuzz', 'squeezer'), corpus)
        first = sorted(os.listdir(corpus))[0]
        shutil.copy(os.path.join(corpus, first), os.path.join(corpus, 'a-second-copy'))
        kept = files(corpus)
        ran = fuzz(root, build, 'squeezer', '3', corpora=corpora)
        if ran.returncode != 0:
            return f'the run failed:\n{ran.stdout[-4000:]}'
        after = files(corpus)
        lost = sorted(name for name in kept
                      if name not in after or not filecmp.cmp(kept[name], after[name], False))
        if lost:
            return f'the clean run dropped or changed kept inputs: {lost}'
        shrunk = fuzz(root, build, '--minimize', 'squeezer', corpora=corpora)
        if shrunk.returncode != 0:
            return f'--minimize failed:\n{shrunk.stdout[-4000:]}'
        minimal = files(corpus)
        if not minimal or len(minimal) >= len(after):
            return f'--minimize kept {len(minimal)} of {len(after)} inputs'
        copies = [name for name in ('a-second-copy', first) if name in minimal]
        if len(copies) != 1:
            return f'--minimize kept {copies} of an input and its copy'
    return None


CASES = {
    'FuzzTargetsBuild.TheListNamesEveryTarget': the_list_names_every_target,
    'FuzzTargetsBuild.AnImportTargetBuildsAlone': an_import_target_builds_alone,
    'FuzzKeepsCorpus.ACleanRunOnlyAddsAndMinimizeShrinks': a_clean_run_only_adds,
}


def main():
    root = os.path.abspath(sys.argv[1])
    build = os.path.abspath(sys.argv[2])
    name = sys.argv[3]
    if name not in CASES:
        print(f'no case {name}; the cases: {", ".join(CASES)}')
        return 1
    fault = CASES[name](root, build)
    if fault == SKIPPED:
        return SKIPPED
    if fault:
        print(fault)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
