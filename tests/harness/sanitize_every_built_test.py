#!/usr/bin/env python3
"""Every test a scripts/sanitize-* script builds is run by that script,
under one of its kinds at least.

    sanitize_every_built_test.py <repository root> <build folder> <case>

A script builds test programs into a folder of its own and then runs a
selection of their tests (ctest -R/-E/-L/-LE below a folder, or a program
directly with a gtest filter). A test it builds and never selects is a
blind spot: the sanitizer never sees it, and the script still passes.

Each script runs in plan mode (SANITIZE_PLAN, see scripts/sanitize-common.sh)
with no argument, "asan" and "tsan", which writes its kinds, builds and
selections instead of doing them. The selections are then resolved in the
ordinary build folder, whose tests are the same: ctest --show-only with the
script's own arguments in the same sub-folder, a program's --gtest_list_tests
with its filter. A test is known by its program and its gtest name; disabled
tests run nowhere and are left out. The check fails naming each script, the
program it builds and the tests of it that nothing selects.

The case TheRepositoryScriptsRunWhatTheyBuild checks the repository's
scripts over the build folder (every test program built, as scripts/build
leaves it); the other cases plant a script and a small CTest tree whose
"programs" answer a gtest listing.
"""

import fnmatch
import json
import re
import os
import shutil
import stat
import subprocess
import sys
import tempfile

# ---- the check ------------------------------------------------------------------------


def plan_of(root, script):
    """The kinds, builds and selections `script` asks for, over its kinds."""
    records = []
    for kind in ([], ['asan'], ['tsan']):
        with tempfile.NamedTemporaryFile('r', suffix='.plan') as plan:
            done = subprocess.run(['bash', script, *kind], cwd=root,
                                  env=dict(os.environ, SANITIZE_PLAN=plan.name),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  text=True, check=False)
            # 2: not a kind of this script (sanitize_unknown_kind).
            if done.returncode == 2 and kind:
                continue
            if done.returncode != 0:
                raise RuntimeError(f'{os.path.basename(script)} {" ".join(kind)}: plan run '
                                   f'failed ({done.returncode}): {done.stderr.strip()}')
            current = None
            for line in plan.read().splitlines():
                fields = line.split('\t')
                if fields[0] == 'kind':
                    current = fields[1]
                else:
                    records.append((current, fields[0], fields[1], fields[2:]))
    return records


def gtest_name(test):
    """The gtest name a CTest test of gtest_discover_tests runs, else its name."""
    for argument in test.get('command') or []:
        if argument.startswith('--gtest_filter='):
            return argument[len('--gtest_filter='):]
    return test['name']


def disabled(name):
    return any(part.startswith('DISABLED_') for part in name.replace('/', '.').split('.'))


def labels_of(test):
    for item in test.get('properties') or []:
        if item.get('name') == 'LABELS':
            return item.get('value') or []
    return []


def chosen(name, labels, arguments):
    """Whether ctest's -R, -E, -L and -LE `arguments` select a test of
    `name` and `labels`."""
    pairs = list(zip(arguments[::2], arguments[1::2]))
    for option, pattern in pairs:
        if option == '-R' and not re.search(pattern, name):
            return False
        if option == '-E' and re.search(pattern, name):
            return False
        if option == '-L' and not any(re.search(pattern, label) for label in labels):
            return False
        if option == '-LE' and any(re.search(pattern, label) for label in labels):
            return False
    return True


PROGRAM_CASES = {}


def suite_cases(program, pattern):
    """(program, gtest name) of the cases a suite's filter "Suite.*"
    selects, the program listed once."""
    if program not in PROGRAM_CASES:
        PROGRAM_CASES[program] = gtest_listed(program, '*')
    return {case for case in PROGRAM_CASES[program] if fnmatch.fnmatchcase(case[1], pattern)}


def listed(folder, arguments=()):
    """(program, gtest name) of every test ctest selects in `folder`.

    A test of a whole suite (CI's BRENWICK_TESTS_BY_SUITE, named for its
    filter "Suite.*") stands for each case its filter selects, each
    selected by the arguments as ctest selects the tests of a build that
    registers every case."""
    shown = subprocess.run(['ctest', '--test-dir', folder, '--show-only=json-v1'],
                           capture_output=True, text=True, check=False)
    if shown.returncode != 0:
        raise RuntimeError(f'ctest cannot list {folder}: {shown.stderr.strip()}')
    every = json.loads(shown.stdout).get('tests', [])
    if arguments and not any('*' in gtest_name(test) for test in every):
        shown = subprocess.run(['ctest', '--test-dir', folder, '--show-only=json-v1',
                                *arguments], capture_output=True, text=True, check=False)
        if shown.returncode != 0:
            raise RuntimeError(f'ctest cannot list {folder}: {shown.stderr.strip()}')
        every, arguments = json.loads(shown.stdout).get('tests', []), ()
    tests = set()
    for test in every:
        command = test.get('command') or ['?']
        name = gtest_name(test)
        if name.endswith('_NOT_BUILT') and chosen(test['name'], [], arguments):
            raise RuntimeError(f'{test["name"]}: the program is not built in {folder}; '
                               'build every test program first')
        cases = suite_cases(command[0], name) if '*' in name else {
            (os.path.basename(command[0]), name)}
        for case in cases:
            if not disabled(case[1]) and chosen(case[1], labels_of(test), arguments):
                tests.add(case)
    return tests


def gtest_listed(program, pattern):
    """(program, gtest name) of every test the program's filter selects."""
    shown = subprocess.run([program, '--gtest_list_tests', f'--gtest_filter={pattern}'],
                           capture_output=True, text=True, check=False)
    if shown.returncode != 0:
        raise RuntimeError(f'{program} cannot list its tests')
    tests, suite = set(), ''
    for line in shown.stdout.splitlines():
        if not line.strip():
            continue
        if not line.startswith(' '):
            suite = line.split()[0]
        elif not disabled(suite + line.split()[0]):
            tests.add((os.path.basename(program), suite + line.split()[0]))
    return tests


def in_build(path, folders, build):
    """The ordinary build's counterpart of a path below a script's folder."""
    for folder in sorted(folders, key=len, reverse=True):
        if path == folder or path.startswith(folder.rstrip('/') + '/'):
            return os.path.join(build, os.path.relpath(path, folder))
    raise RuntimeError(f'{path} lies in no folder the script builds')


def unselected(root, build, scripts):
    """{script: {program: sorted unselected tests}} for the scripts that
    build a test they never select."""
    everything = listed(build)
    found = {}
    for script in scripts:
        records = plan_of(root, script)
        folders = {folder for _, what, folder, _ in records if what == 'build'}
        programs = {target for _, what, _, targets in records if what == 'build'
                    for target in targets}
        built = {test for test in everything if test[0] in programs}
        selected = set()
        for _, what, where, arguments in records:
            if what == 'ctest':
                selected |= listed(in_build(where, folders, build), arguments)
            elif what == 'gtest':
                selected |= gtest_listed(in_build(where, folders, build), arguments[0])
        missing = {}
        for program, name in sorted(built - selected):
            missing.setdefault(program, []).append(name)
        if missing:
            found[os.path.basename(script)] = missing
    return found


def report(found):
    lines = []
    for script, programs in sorted(found.items()):
        for program, names in sorted(programs.items()):
            shown = ', '.join(names[:8]) + (f' and {len(names) - 8} more' if len(names) > 8
                                            else '')
            lines.append(f'{script} builds {program} but none of its kinds runs {shown}')
    return '\n'.join(lines)


def repository_scripts(root):
    folder = os.path.join(root, 'scripts')
    return sorted(os.path.join(folder, name) for name in os.listdir(folder)
                  if name.startswith('sanitize-') and not name.endswith('.sh'))


# ---- planted trees ----------------------------------------------------------------------

# A "program" answering a gtest listing of its tests (given in its name's
# variable below) for a filter of ':'-separated patterns, and running
# nothing else.
FAKE_PROGRAM = """#!/usr/bin/env python3
import fnmatch, sys
TESTS = {tests!r}
pattern = '*'
for argument in sys.argv[1:]:
    if argument.startswith('--gtest_filter='):
        pattern = argument[len('--gtest_filter='):]
chosen = [t for t in TESTS if any(fnmatch.fnmatchcase(t, p) for p in pattern.split(':'))]
suite = None
for test in chosen:
    s, n = test.split('.', 1)
    if s != suite:
        print(s + '.')
        suite = s
    print('  ' + n)
"""

PROGRAMS = {
    'Widgets': ['Alpha.One', 'Alpha.Two', 'Alpha.DISABLED_Three', 'Beta.One'],
    'Gadgets': ['Gamma.One'],
}

CMAKE = """cmake_minimum_required(VERSION 3.16)
project(planted NONE)
enable_testing()
add_subdirectory(tests)
"""


def plant_tree(tree):
    """A source tree with Widgets in tests/widgets and Gadgets in tests/gadgets,
    each test registered as gtest_discover_tests registers it."""
    os.makedirs(os.path.join(tree, 'tests'))
    with open(os.path.join(tree, 'CMakeLists.txt'), 'w') as f:
        f.write(CMAKE)
    with open(os.path.join(tree, 'tests', 'CMakeLists.txt'), 'w') as f:
        f.write('add_subdirectory(widgets)\nadd_subdirectory(gadgets)\n')
    for program, tests in PROGRAMS.items():
        folder = os.path.join(tree, 'tests', program.lower())
        os.makedirs(folder)
        lines = [f'configure_file({program} ${{CMAKE_CURRENT_BINARY_DIR}}/{program} COPYONLY)']
        for test in tests:
            lines.append(f'add_test(NAME {test} COMMAND ${{CMAKE_CURRENT_BINARY_DIR}}/{program} '
                         f'--gtest_filter={test} --gtest_also_run_disabled_tests)')
            if disabled(test):
                lines.append(f'set_tests_properties({test} PROPERTIES DISABLED TRUE)')
        with open(os.path.join(folder, 'CMakeLists.txt'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
        path = os.path.join(folder, program)
        with open(path, 'w') as f:
            f.write(FAKE_PROGRAM.format(tests=tests))
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


# case -> (the planted script's body after sourcing sanitize-common.sh, the
# unselected tests expected as {program: [names]})
CASES = {
    # Beta.One is built and never selected; the disabled test is no gap.
    'ATestBuiltButNeverSelectedFails': ("""
sanitize_asan
sanitize_build build-planted-asan Widgets
sanitize_ctest build-planted-asan/tests/widgets -R '^Alpha\\.' -E NOT_BUILT
""", {'Widgets': ['Beta.One']}),
    # Each kind runs a part; together every test runs.
    'ATestRunUnderAnotherKindPasses': ("""
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(asan tsan)
for kind in "${kinds[@]}"; do
  case "$kind" in
    asan) sanitize_asan; tests=Alpha ;;
    tsan) sanitize_tsan; tests=Beta ;;
    *) sanitize_unknown_kind "$kind" ;;
  esac
  sanitize_build "build-planted-$kind" Widgets
  sanitize_ctest "build-planted-$kind" -R "$tests" -E NOT_BUILT
done
""", {}),
    # A direct run counts what its filter selects, and only that.
    'ADirectRunSelectsByItsFilter': ("""
sanitize_tsan
sanitize_build build-planted-tsan Widgets Gadgets
sanitize_gtest build-planted-tsan/tests/widgets/Widgets 'Alpha.*:Beta.*'
sanitize_gtest build-planted-tsan/tests/gadgets/Gadgets 'Alpha.*'
""", {'Gadgets': ['Gamma.One']}),
    # Gadgets is not built by the script: its tests are not asked for,
    # though a folder-wide selection lists them in the ordinary build.
    'ATestOfAProgramNotBuiltThereIsNotAsked': ("""
sanitize_asan
sanitize_build build-planted-asan Widgets
sanitize_ctest build-planted-asan -R 'Alpha|Beta' -E NOT_BUILT
""", {}),
}


def planted(root, name):
    body, expected = CASES[name]
    with tempfile.TemporaryDirectory() as work:
        tree = os.path.join(work, 'tree')
        plant_tree(tree)
        build = os.path.join(work, 'build')
        configured = subprocess.run(['cmake', '-S', tree, '-B', build], capture_output=True,
                                    text=True, check=False)
        if configured.returncode != 0:
            print(configured.stdout + configured.stderr)
            return 1
        # The planted script beside the real common steps, in a root of its own.
        fake_root = os.path.join(work, 'root')
        os.makedirs(os.path.join(fake_root, 'scripts'))
        shutil.copy(os.path.join(root, 'scripts', 'sanitize-common.sh'),
                    os.path.join(fake_root, 'scripts'))
        script = os.path.join(fake_root, 'scripts', 'sanitize-planted')
        with open(script, 'w') as f:
            f.write('#!/usr/bin/env bash\n. "$(dirname "$0")/sanitize-common.sh"\n' + body)
        found = unselected(fake_root, build, [script])
    got = found.get('sanitize-planted', {})
    if got != expected:
        print(f'expected the gaps {expected}, found {got}:\n{report(found)}')
        return 1
    if got:
        print(report(found))
    return 0


def main():
    root = os.path.abspath(sys.argv[1])
    build = os.path.abspath(sys.argv[2])
    name = sys.argv[3]
    try:
        if name == 'TheRepositoryScriptsRunWhatTheyBuild':
            found = unselected(root, build, repository_scripts(root))
            if found:
                print(report(found))
                return 1
            return 0
        if name not in CASES:
            print(f'no case {name}; the cases: TheRepositoryScriptsRunWhatTheyBuild, '
                  f'{", ".join(CASES)}')
            return 1
        return planted(root, name)
    except RuntimeError as failure:
        print(failure)
        return 1


if __name__ == '__main__':
    sys.exit(main())
