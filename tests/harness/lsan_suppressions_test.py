#!/usr/bin/env python3
"""The LeakSanitizer suppression files (scripts/lsan-*.supp).

    lsan_suppressions_test.py <repository root> <case>

Each entry names one function of a library: never a whole library (a
module name or a path), never a pattern, never our own code (a class or
namespace our sources declare, or a function they define), and it stands
under a comment that says why. A library entry would pass over a leak of
ours made inside that library's call as well.

The cases: the repository's files pass; planted files with a module, a
wildcard, an entry without a comment and one naming our own class fail,
each naming its line.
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


def faults_of(path, root):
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
            if not text.startswith('leak:'):
                faults.append(f'{where}: not a leak entry: {text}')
                continue
            pattern = text[len('leak:'):]
            if not commented:
                faults.append(f'{where}: {pattern} has no comment saying why')
            if ('.so' in pattern or '/' in pattern or pattern.startswith('lib')
                    or re.search(r'[*?\[\]^$]', pattern)):
                faults.append(f'{where}: {pattern} is a library or a pattern, not one function')
                continue
            if not re.fullmatch(r'[A-Za-z_]\w*(::[A-Za-z_~]\w*)*', pattern):
                faults.append(f'{where}: {pattern} is not a function name')
                continue
            entries.append((where, pattern))
    # A qualified name is ours when its class or namespace is; a plain one
    # when we define a function of that name.
    owners = {where: (pattern.split('::')[0] if '::' in pattern else pattern)
              for where, pattern in entries}
    ours = declared_by_us(root, set(owners.values()))
    for where, pattern in entries:
        if owners[where] in ours:
            faults.append(f'{where}: {pattern} names our own code')
    return faults


def check(files, root):
    faults = []
    for path in files:
        faults += faults_of(path, root)
    return faults


PLANTED = {
    'AModuleFails': ('# why\nleak:libfontconfig.so\n', 'is a library or a pattern'),
    'AWildcardFails': ('# why\nleak:Fc*\n', 'is a library or a pattern'),
    'AnEntryWithoutACommentFails': ('# why\nleak:FcInit\n\nleak:FcFini\n',
                                    'FcFini has no comment'),
    'OurOwnCodeFails': ('# why\nleak:dimeDXFReader::readDXFFile\n', 'names our own code'),
}


def main():
    root = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    if name == 'TheRepositoryFilesPass':
        files = sorted(glob.glob(os.path.join(root, 'scripts', 'lsan-*.supp')))
        if not files:
            print('no scripts/lsan-*.supp found')
            return 1
        faults = check(files, root)
        if faults:
            print('\n'.join(faults))
            return 1
        return 0
    if name not in PLANTED:
        print(f'no case {name}; the cases: TheRepositoryFilesPass, {", ".join(PLANTED)}')
        return 1
    text, said = PLANTED[name]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'lsan-planted.supp')
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        faults = check([path], root)
    if not any(said in fault for fault in faults):
        print(f'expected a fault saying "{said}"; got: {faults}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
