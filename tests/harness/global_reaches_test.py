#!/usr/bin/env python3
"""The reaches for the program's globals are counted per folder against the
committed table, and a rise fails.

    global_reaches_test.py <repository root> <case>

TheTreeKeepsItsTable runs scripts/check-reaches on the tree itself. The
other cases run it on a small tree made here, with the table the case
writes: a reach planted in a test folder or a new folder fails naming the
folder, the global and both counts; one in a comment is not counted; a
count below the table passes and says the table may come down.
"""

import os
import shutil
import subprocess
import sys
import tempfile

TABLE = ('2 Interaction::getInstance() ui/schemes\n'
         '1 ProjectManager::getInstance() tests/ui\n'
         '1 this_instance workspace/devpanel\n')
TREE = {
    'ui/schemes/Card.cpp': 'void a() { Interaction::getInstance()->getScene(); }\n'
                           'void b() { Interaction::getInstance()->getScene(); }\n',
    'tests/ui/CardTest.cpp': 'auto& p = ProjectManager::getInstance();\n',
    'workspace/devpanel/Menu.cpp': 'auto* app = Application::this_instance;\n',
    # Not reaches: another class's getInstance, a longer name, a comment.
    'model/Other.cpp': 'MyInteraction::getInstance(); int this_instances;\n'
                       '// Interaction::getInstance() in a comment\n',
}

# case -> (files planted over the tree, the line the failure names, or
# None for a pass, and a line the output must hold)
CASES = {
    'AReachAddedInATestTreeFails': (
        {'tests/ui/CardTest.cpp': TREE['tests/ui/CardTest.cpp'] +
            'auto& q = ProjectManager::getInstance();\n'},
        'check-reaches: tests/ui: ProjectManager::getInstance() 2, the table allows 1', None),
    'AReachInANewFolderFails': (
        {'pcb/services/Board.cpp': 'void c() { WorkspaceView::bound(); }\n'},
        'check-reaches: pcb/services: WorkspaceView::bound() 1, the table allows 0', None),
    'AReachInACommentIsNotCounted': (
        {'ui/schemes/Card.h': '/* Interaction::getInstance() */\n// this_instance\n'},
        None, 'check-reaches: Interaction::getInstance() 2, ProjectManager::getInstance() 1, '
              'WorkspaceView::bound() 0, this_instance 1'),
    'AFallingCountPasses': (
        {'ui/schemes/Card.cpp': 'void a() { Interaction::getInstance()->getScene(); }\n'},
        None, "check-reaches: ui/schemes: Interaction::getInstance() 1, below the table's 2"),
}


def run(root, script):
    done = subprocess.run([sys.executable, script, '--root', root], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    source, case = sys.argv[1], sys.argv[2]
    script = os.path.join(source, 'scripts', 'check-reaches')
    if case == 'TheTreeKeepsItsTable':
        status, output = run(source, script)
        print(output, end='')
        return status
    planted, failure, said = CASES[case]
    with tempfile.TemporaryDirectory() as root:
        files = dict(TREE)
        files.update(planted)
        files['scripts/global-reaches.txt'] = TABLE
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        shutil.copy(script, os.path.join(root, 'scripts', 'check-reaches'))
        status, output = run(root, os.path.join(root, 'scripts', 'check-reaches'))
        print(output, end='')
        if failure is None:
            if status != 0:
                print('expected a pass')
                return 1
        elif status == 0 or failure not in output:
            print('expected a failure naming: ' + failure)
            return 1
        if said is not None and said not in output:
            print('expected the output to hold: ' + said)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
