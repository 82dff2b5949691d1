#!/usr/bin/env python3
"""scripts/check-layers on a small tree made here, one breach at a time.

    layer_rules_test.py <repository root> <case>

The tree holds a record library, the widget kit, two deliverables (one a
shared library over the other's objects, as libcutsim is), an engine, a
page library and the program, each in the folder its kind lives in. The
order in its layers file puts the kit below the engine and the program's
record library below the deliverables, so that only the two rules an order
cannot hold stand between them. Each case plants lines at the end of one
file; a breach must fail naming that file and the planted line, a pass must
print nothing.
"""

import os
import subprocess
import sys
import tempfile

LAYERS = """\
records        base
widgets        widgets
cutsim_objects libcutsim
cutsim
squeezer_core  squeezer
words          gcode/Words  # below gcode: the writer's own reader
writer         gcode
engine         engine
pages          ui
program        app
"""

TREE = {
    'scripts/layers.txt': LAYERS,
    'base/CMakeLists.txt': 'add_library(records STATIC Log.cpp)\n',
    'base/Log.h': '#pragma once\n',
    'base/Log.cpp': '#include "base/Log.h"\n',
    'widgets/CMakeLists.txt': ('add_library(widgets STATIC Box.cpp)\n'
                               'target_link_libraries(widgets PUBLIC records)\n'),
    'widgets/Box.h': '#pragma once\n',
    'widgets/Box.cpp': '#include "widgets/Box.h"\n#include "base/Log.h"\n',
    'libcutsim/CMakeLists.txt': ('add_library(cutsim_objects OBJECT Sim.cpp)\n'
                                 'add_library(cutsim SHARED)\n'
                                 'target_link_libraries(cutsim PRIVATE cutsim_objects)\n'),
    'libcutsim/Sim.h': '#pragma once\n',
    'libcutsim/Sim.cpp': '#include "libcutsim/Sim.h"\n#include <vector>\n',
    # A deliverable may use another's public header.
    'squeezer/CMakeLists.txt': ('add_library(squeezer_core STATIC Pack.cpp)\n'
                                'target_link_libraries(squeezer_core PRIVATE cutsim)\n'),
    'squeezer/Pack.cpp': '#include "libcutsim/Sim.h"\n',
    # One folder, two targets: the word reader below the writer beside it.
    'gcode/CMakeLists.txt': ('add_library(words STATIC Words.cpp)\n'
                             'add_library(writer STATIC Writer.cpp)\n'
                             'target_link_libraries(writer PUBLIC words records)\n'),
    'gcode/Words.h': '#pragma once\n',
    'gcode/Words.cpp': '#include "gcode/Words.h"\n',
    'gcode/Writer.h': '#pragma once\n',
    'gcode/Writer.cpp': '#include "gcode/Writer.h"\n',
    'engine/CMakeLists.txt': ('add_library(engine STATIC Path.cpp)\n'
                              'target_link_libraries(engine PUBLIC records squeezer_core)\n'),
    'engine/Path.h': '#pragma once\n#include "base/Log.h"\n',
    'engine/Path.cpp': '#include "engine/Path.h"\n#include "libcutsim/Sim.h"\n',
    # The interface uses the kit and the engines; the program uses all.
    'ui/CMakeLists.txt': ('add_library(pages STATIC Page.cpp)\n'
                          'target_link_libraries(pages PUBLIC engine widgets)\n'),
    'ui/Page.h': '#pragma once\n#include "widgets/Box.h"\n',
    'ui/Page.cpp': '#include "ui/Page.h"\n#include "engine/Path.h"\n',
    'app/CMakeLists.txt': ('add_executable(program main.cpp)\n'
                           'target_link_libraries(program PRIVATE pages widgets engine)\n'),
    'app/main.cpp': '#include "ui/Page.h"\n#include "widgets/Box.h"\n',
}

# case -> (file, lines planted at its end, what the failure says after
# "file:line: ", or None for a pass)
CASES = {
    'APassingTree': ('base/Log.cpp', [], None),
    'AnEngineIncludingTheWidgetKit': (
        'engine/Path.cpp', ['#include "widgets/Box.h"'],
        'engine includes widgets/Box.h of widgets, a widget library: no engine or record '
        'library uses one'),
    'AnEngineLinkingTheWidgetKit': (
        'engine/CMakeLists.txt', ['target_link_libraries(engine PRIVATE widgets)'],
        'engine links widgets, a widget library: no engine or record library uses one'),
    'ADeliverableIncludingTheProgram': (
        'libcutsim/Sim.cpp', ['#include "base/Log.h"'],
        'cutsim_objects includes base/Log.h of records: the deliverable libcutsim uses '
        'nothing of the program'),
    'ASharedDeliverableLinkingTheProgram': (
        'libcutsim/CMakeLists.txt', ['target_link_libraries(cutsim PRIVATE records)'],
        'cutsim links records: the deliverable libcutsim uses nothing of the program'),
    'ADeliverableIncludingTheWidgetKit': (
        'squeezer/Pack.cpp', ['#include "widgets/Box.h"'],
        'squeezer_core includes widgets/Box.h of widgets, a widget library: no engine or '
        'record library uses one'),
    'AnUpwardIncludeStillFails': (
        'engine/Path.h', ['#include "ui/Page.h"'],
        'engine includes ui/Page.h of pages, which sits above it'),
    # A bare name resolves beside the including file, as the compiler finds it.
    'ASameFolderIncludeClimbing': (
        'gcode/Words.cpp', ['#include "Writer.h"'],
        'words includes gcode/Writer.h of writer, which sits above it'),
    'ASameFolderIncludeDownwardPasses': (
        'gcode/Writer.cpp', ['#include "Words.h"'], None),
    'APageUsingAnotherWidgetLibraryPasses': (
        'ui/Page.cpp', ['#include "widgets/Box.h"'], None),
    # Qt Widgets is a widget library as the kit is, by its link name and by
    # its headers, bare or in their module folder.
    'AnEngineLinkingQtWidgets': (
        'engine/CMakeLists.txt', ['target_link_libraries(engine PRIVATE Qt5::Widgets)'],
        'engine links Qt Widgets, a widget library: no engine or record library uses one'),
    'AnEngineIncludingQWidget': (
        'engine/Path.cpp', ['#include <QWidget>'],
        'engine includes <QWidget> of Qt Widgets, a widget library: no engine or record '
        'library uses one'),
    'ARecordIncludingAQtWidgetsModuleHeader': (
        'base/Log.h', ['#include <QtWidgets/QDialog>'],
        'records includes <QtWidgets/QDialog> of Qt Widgets, a widget library: no engine or '
        'record library uses one'),
    'AnEngineUsingQtGuiPasses': (
        'engine/Path.cpp', ['#include <QImage>', '#include <QWindow>'], None),
    'APageUsingQtWidgetsPasses': (
        'ui/Page.cpp', ['#include <QWidget>', '#include <QtWidgets/QDialog>'], None),
    # The tree's headers are found through angle brackets too: from the
    # root, never beside the including file.
    'AnAngleBracketIncludeClimbing': (
        'engine/Path.h', ['#include <ui/Page.h>'],
        'engine includes ui/Page.h of pages, which sits above it'),
    'AnAngleBracketBareNameIsNotTheFileBeside': (
        'gcode/Words.cpp', ['#include <Writer.h>'], None),
}


def make_tree(into):
    for rel, text in TREE.items():
        path = os.path.join(into, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write(text)


def main():
    root = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    if name not in CASES:
        print(f'no case {name}; the cases: {", ".join(CASES)}')
        return 1
    rel, lines, said = CASES[name]
    with tempfile.TemporaryDirectory() as tree:
        make_tree(tree)
        path = os.path.join(tree, rel)
        with open(path) as f:
            planted_line = f.read().count('\n') + 1
        with open(path, 'a') as f:
            f.write(''.join(line + '\n' for line in lines))
        result = subprocess.run(
            [sys.executable, os.path.join(root, 'scripts', 'check-layers'), '--root', tree],
            capture_output=True, text=True)
    if said is None:
        if result.returncode != 0 or result.stdout:
            print(f'expected a pass, got status {result.returncode}:\n{result.stdout}'
                  f'{result.stderr}')
            return 1
        return 0
    expected = f'{rel}:{planted_line}: {said}'
    if result.returncode == 0 or result.stdout.splitlines() != [expected]:
        print(f'expected only "{expected}", got status {result.returncode}:\n'
              f'{result.stdout}{result.stderr}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
