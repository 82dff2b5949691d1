#!/usr/bin/env python3
"""The sanitizer suppression files: LeakSanitizer's (scripts/lsan-*.supp)
and ThreadSanitizer's (scripts/tsan.supp).

    lsan_suppressions_test.py <repository root> <case>

Each entry names one function of a library: never a whole library (a
module name or a path), never a source file, never a pattern, never our
own code (a class or namespace our sources declare, or a function they
define), and it stands under a comment that says why. A library entry
would pass over a leak or a race of ours made inside that library's call
as well, and a header's name over any of our code inlined into it. The
one pattern a ThreadSanitizer entry may hold is "<*>", a class
template's arguments: that template's function over every instantiation.
One header may stand in a ThreadSanitizer race_top entry, and only a
header Qt installs (QtCore/<name>.h): the top frame is the racing access
itself, and code of ours inlined into Qt's templates is reported as a
frame of its own file above them, so such an entry passes over Qt's own
accesses in that header alone (its templates inlined into a caller keep
only their short names, which no function entry can name narrowly).

The cases: the repository's files pass; planted files with a module, a
wildcard, an entry without a comment and one naming our own class fail,
each naming its line; for tsan.supp also a header in a race entry (any
frame), a header of ours or a bare header name in a race_top entry, a
module and a wildcard beyond the template arguments.
"""

import glob
import os
import re
import sys
import tempfile

SOURCE_DIRS_SKIPPED = ('build', '.git', 'tests/data')


def our_sources(root):
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs
                   if not any(os.path.join(relative, d).lstrip('./').startswith(skip)
                              for skip in SOURCE_DIRS_SKIPPED)
                   and not d.startswith('build')]
        for name in files:
            if name.endswith(('.h', '.hpp', '.cpp', '.cc')):
                yield os.path.join(folder, name)


def declared_by_us(root, names):
    """The names of `names` that our sources define: a class or struct (not
    a declaration of one that lives elsewhere), a namespace, or a function
    defined at the start of a line."""
    found = set()
    patterns = {name: re.compile(
        r'\b(class|struct)\s+' + re.escape(name) + r'\s*(final\s*)?[:{]|'
        r'\bnamespace\s+' + re.escape(name) + r'\s*\{|'
        r'^[A-Za-z_][\w:<>*& ]*\b' + re.escape(name) + r'\s*\([^;]*$', re.M)
        for name in names}
    for path in our_sources(root):
        try:
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
        except OSError:
            continue
        for name, pattern in patterns.items():
            if name not in found and name in text and pattern.search(text):
                found.add(name)
    return found


LSAN_KINDS = ('leak',)
TSAN_KINDS = ('race', 'race_top', 'mutex', 'deadlock', 'thread', 'signal')


def faults_of(path, root):
    tsan = os.path.basename(path).startswith('tsan')
    kinds = TSAN_KINDS if tsan else LSAN_KINDS
    faults = []
    entries = []
    commented = False
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            where = f'{os.path.basename(path)}:{number}'
            if not text:
                commented = False
                continue
            if text.startswith('#'):
                commented = True
                continue
            kind, _, pattern = text.partition(':')
            if kind not in kinds:
                faults.append(f'{where}: not a {" or ".join(kinds)} entry: {text}')
                continue
            if not commented:
                faults.append(f'{where}: {pattern} has no comment saying why')
            if tsan and kind == 'race_top' and QT_HEADER.fullmatch(pattern):
                continue
            # A tsan entry may name a class template's function over any of
            # its arguments; nothing else may be a pattern.
            bare = pattern.replace('<*>', '') if tsan else pattern
            if ('.so' in bare or '/' in bare or bare.startswith('lib')
                    or re.search(r'\.(h|hh|hpp|c|cc|cpp)$', bare)
                    or re.search(r'[*?\[\]^$<>]', bare)):
                faults.append(f'{where}: {pattern} is a library, a file or a pattern, '
                              'not one function')
                continue
            if not re.fullmatch(r'[A-Za-z_]\w*(::[A-Za-z_~]\w*)*', bare):
                faults.append(f'{where}: {pattern} is not a function name')
                continue
            entries.append((where, bare))
    # A qualified name is ours when its class or namespace is; a plain one
    # when we define a function of that name.
    owners = {where: (pattern.split('::')[0] if '::' in pattern else pattern)
              for where, pattern in entries}
    ours = declared_by_us(root, set(owners.values()))
    for where, pattern in entries:
        if owners[where] in ours:
            faults.append(f'{where}: {pattern} names our own code')
    return faults


# A header Qt installs, named from its module's folder, which no folder of
# ours is called.
QT_HEADER = re.compile(r'Qt(Core|Gui|Widgets|Network)/q\w+\.h')


def check(files, root):
    faults = []
    for path in files:
        faults += faults_of(path, root)
    return faults


PLANTED = {
    'AModuleFails': ('lsan-planted.supp', '# why\nleak:libfontconfig.so\n',
                     'is a library, a file or a pattern'),
    'AWildcardFails': ('lsan-planted.supp', '# why\nleak:Fc*\n',
                       'is a library, a file or a pattern'),
    'AnEntryWithoutACommentFails': ('lsan-planted.supp', '# why\nleak:FcInit\n\nleak:FcFini\n',
                                    'FcFini has no comment'),
    'OurOwnCodeFails': ('lsan-planted.supp', '# why\nleak:dimeDXFReader::readDXFFile\n',
                        'names our own code'),
    'ATsanHeaderFails': ('tsan-planted.supp', '# why\nrace:QtCore/qobjectdefs_impl.h\n',
                         'is a library, a file or a pattern'),
    'ATsanTopHeaderOfOursFails': ('tsan-planted.supp',
                                  '# why\nrace_top:workspace/WorkspaceView.h\n',
                                  'is a library, a file or a pattern'),
    'ATsanBareTopHeaderFails': ('tsan-planted.supp', '# why\nrace_top:qobjectdefs_impl.h\n',
                                'is a library, a file or a pattern'),
    'ATsanModuleFails': ('tsan-planted.supp', '# why\nrace:swrast_dri.so\n',
                         'is a library, a file or a pattern'),
    'ATsanWildcardBeyondTheTemplateFails': ('tsan-planted.supp',
                                            '# why\nrace_top:QtPrivate::*::call\n',
                                            'is a library, a file or a pattern'),
    'ATsanEntryOfOurOwnCodeFails': ('tsan-planted.supp',
                                    '# why\nrace:BluetoothDeviceScanner::doInit\n',
                                    'names our own code'),
    'ATsanLeakEntryFails': ('tsan-planted.supp', '# why\nleak:FcInit\n',
                            'not a race or race_top'),
}


def main():
    root = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    if name == 'TheRepositoryFilesPass':
        files = sorted(glob.glob(os.path.join(root, 'scripts', 'lsan-*.supp')))
        tsan = os.path.join(root, 'scripts', 'tsan.supp')
        if not files or not os.path.isfile(tsan):
            print('no scripts/lsan-*.supp or scripts/tsan.supp found')
            return 1
        files.append(tsan)
        faults = check(files, root)
        if faults:
            print('\n'.join(faults))
            return 1
        return 0
    if name not in PLANTED:
        print(f'no case {name}; the cases: TheRepositoryFilesPass, {", ".join(PLANTED)}')
        return 1
    file_name, text, said = PLANTED[name]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, file_name)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        faults = check([path], root)
    if not any(said in fault for fault in faults):
        print(f'expected a fault saying "{said}"; got: {faults}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
