#!/usr/bin/env python3
"""scripts/long-functions on a small file of the shapes that fool a brace
count: braces in comments and literals, constructors that initialise members
with braces, lambdas, operators, templates and members defined in a class.

    long_functions_test.py <repository root>
"""

import os
import subprocess
import sys
import tempfile

# Every function is made `body` lines long between its braces; the header
# lines before them are part of its length.
FIXTURE = r'''#include "x.h"
#define OPEN {
namespace outer {
namespace {
const int kTable[] = {1'000, 2, 3};
} // namespace {

template <typename T>
T twice(T value)
{
BODY
}

Widget::Widget(int a, QWidget* parent) : QWidget(parent), m_a{a}, m_b(a)
{
BODY
}

bool Widget::operator==(const Widget& other) const
{
    const char* text = "} { \" }";
    const char* raw = R"x( } ) { )x";
    char brace = '}';
    // } a brace in a comment
    /* { another */
BODY
}

class Inline : public Base
{
    Q_OBJECT
public:
    int member() const
    {
BODY
    }
};

void Widget::withLambda()
{
    auto f = [this](int x) {
BODY
    };
BODY
}

std::vector<Row> rows()
{
    return {
ROWS
    };
}

void Form::setupUi(QWidget* w)
{
BODY
}
} // namespace outer
'''

BODY = 10
# (name, length, kind)
EXPECTED = [
    ('twice', BODY + 4, 'logic'),
    ('Widget::Widget', BODY + 3, 'logic'),
    ('Widget::operator==', BODY + 8, 'logic'),
    ('Inline::member', BODY + 3, 'logic'),
    ('Widget::withLambda', 2 * BODY + 5, 'logic'),
    ('rows', BODY + 5, 'data table'),
    ('Form::setupUi', BODY + 3, 'form set-up'),
]


def main():
    root = os.path.abspath(sys.argv[1])
    script = os.path.join(root, 'scripts', 'long-functions')
    text = FIXTURE.replace('BODY', '\n'.join(f'    call({i});' for i in range(BODY)))
    text = text.replace('ROWS', '\n'.join(f'        {{"row {i}", {i}, 0.5}},'
                                          for i in range(BODY)))
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, 'Fixture.cpp')
        with open(path, 'w') as f:
            f.write(text)
        # A limit below every function lists them all.
        listed = subprocess.run([sys.executable, script, '--root', scratch, '--limit', '1',
                                 '--all', path], capture_output=True, text=True)
        got = {}
        for line in listed.stdout.splitlines():
            length, _, rest = line.strip().partition('  ')
            name = rest.split('  ', 1)[1] if '  ' in rest else ''
            kind = 'logic'
            if name.endswith(')'):
                name, kind = name[:-1].split('  (')
            got[name] = (int(length), kind)
        for name, length, kind in EXPECTED:
            if got.get(name) != (length, kind):
                failures.append(f'{name}: expected {length} lines of {kind}, got {got.get(name)}')
        extra = set(got) - {name for name, _, _ in EXPECTED}
        if extra:
            failures.append(f'functions that are none: {sorted(extra)}\n{listed.stdout}')
        if listed.returncode != 1:
            failures.append(f'a function of logic over the limit: expected status 1, '
                            f'got {listed.returncode}')
        # Tables and form set-ups alone never fail the limit.
        quiet = subprocess.run([sys.executable, script, '--root', scratch, '--limit',
                                str(2 * BODY + 5), path], capture_output=True, text=True)
        if quiet.returncode != 0 or quiet.stdout.strip():
            failures.append(f'at the longest length: expected a pass and no list, got status '
                            f'{quiet.returncode}:\n{quiet.stdout}')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
