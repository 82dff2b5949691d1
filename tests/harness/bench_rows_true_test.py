#!/usr/bin/env python3
"""Each benchmark program prints only its own figures, none negative.

    bench_rows_true_test.py <repository root> <build folder> <case> <probe program>

TheCheckTellsStraysFromFigures: scripts/bench-rows-check over a table of
lines: the shapes of strays (engine timing, debug prints, OCCT statistics,
Google Benchmark's console) and negative shares are found on either
stream; figure lines of the programs' own kinds pass.
TheCheckTellsRowsTimedUnlike: the check over a table of summary rows: a
row whose two sides say they were timed alike passes; one that says
nothing of its timing, or whose sides were timed differently (another
way, as many times or not, another statistic), is found.
BenchRunRecordsWhatItShows: scripts/bench-run keeps what it shows of a
made-up program's two streams, the engines' console prints left out on
either, and the check finds the stray it lets through on standard error.
TheLastRecordedRun: the record of the last scripts/bench run in the build
folder, where one was made; and always a run the test makes itself of the
harness's probe program (tests/harness/BenchRowsProbe.cpp) through
scripts/bench-run, two repetitions a side: its record holds its rows,
each side's timing said, and passes the check.
"""

import os
import stat
import subprocess
import sys
import tempfile


FIGURES = [
    'log handler 412345 messages/s, spdlog file sink 298765 messages/s, ratio handler / spdlog 1.380',
    'ring nesting 1.769 ms, PolyTree 0.928 ms, ratio 1.91',
    'Endpoint tour n=9: exhaustive 1.204 ms, cost 3.1416',
    'rs274: no time',
    'closed polylines per plane: equal to CGAL\'s',
    'relief finishing, scan step (stage less its filter): 12.5 ms',
    'sphere 256^3 blocks\' mesh fingerprint: 00ff00aa11bb22cc',
    'a layer of 578660 outlines at 1280 x 1024: first frame 1637.3 ms',
    '  reader\'s share of a load (cpu): 42 %',
    'offset the rings by -0.5 mm: 3.2 ms',
    'BM_ParseStatusReport/64: 12.5 us a run',
    'BM_RayCastOursVsEmbree/iterations:1: 1991 ms a run',
    'BM_FreeCadTwoPockets/iterations:3/manual_time: failed: freecadcmd is not installed',
]

STRAYS = [
    'build start time:0.0125 s',
    'offset=1.5,offset_first=0.75',
    'Plane:9.004',
    'polygon size:10',
    'STEP roots: 1',
    'move:1639.23ms',
    ' loop A :1.59138ms',
    'Created tool mesh for tool #3',
    '*******************************************************************',
    '******        Statistics on Transfer (Write)                       ******',
    'Step File Name : /tmp/plate.step(124 ents)  Write  Done',
    'Run on (15 X 2400 MHz CPU s)',
    'CPU Caches:',
    '  L1 Data 32 KiB (x15)',
    'Load Average: 3.10, 2.95, 2.80',
    'Benchmark                 Time             CPU   Iterations',
    '------------------------------------------------------------',
    'BM_AppLogHandler       11.6 ms         10.2 ms           60',
]

NEGATIVES = [
    'relief finishing, scan step (stage less its filter): -272.0 ms',
    'view frame 4.1 ms, share of the workspace -8.4 ms',
    'machine link: ours -43 ms of 120 ms',
    'loop offset 2.5 ms, ratio to Clipper -0.4',
    'time ratio ours / FreeCAD: one thread -1.00, all cores 0.52',
    'models made in the view  resident after 10 projects: 154.5 MB, grown by -0.5 MB',
]

FAKE = '''#!/bin/sh
echo "build bvh time:0.011855 s"
echo "build start time:0.0125 s"
echo "ring nesting 1.769 ms, PolyTree 0.928 ms, ratio 1.91"
echo "scene Init"
echo "build start time:0.0125 s" >&2
echo "This plugin does not support propagateSizeHints()" >&2
echo "The two points are too close to judge clockwise or counterclockwise direction!" >&2
echo "offset=-1,offset_first=-1,sencond_radio=0,maxcount=3"
echo "Plane:9.004"
echo "STEP roots: 1"
echo "Image processing complete."
echo "extension is: .dxf "
echo " loop A :1.59138ms"
echo "******        Statistics on Transfer (Write)        ******" >&2
echo "a layer of 578660 outlines: first frame 1637.3 ms"
'''


IN_TURNS = 'in turns, median of 15'
ONE_AFTER = 'one after the other, best of 5 repetitions of 3 iterations'

# (ours, peer, the fault the check reports or None)
ROWS = [
    (IN_TURNS, IN_TURNS, None),
    (ONE_AFTER, ONE_AFTER, None),
    ('', '', 'row without its timing'),
    (IN_TURNS, '', 'row without its timing'),
    (IN_TURNS, ONE_AFTER, 'sides timed unlike'),
    (IN_TURNS, 'in turns, median of 5', 'sides timed unlike'),
    (ONE_AFTER, 'one after the other, mean of 5 repetitions of 3 iterations',
     'sides timed unlike'),
    ('one after the other, one run of 1 iterations',
     'one after the other, one run of the iterations that fill its time', 'sides timed unlike'),
]


def check(root, folder):
    script = os.path.join(root, 'scripts', 'bench-rows-check')
    result = subprocess.run([sys.executable, script, folder], capture_output=True, text=True,
                            check=False)
    return result.returncode, result.stdout.splitlines()


def the_check_tells_strays_from_figures(root):
    failures = []
    cases = [(line, None) for line in FIGURES] + [(line, 'stray line') for line in STRAYS]
    cases += [(line, 'line without a figure')
              for line in ('connected to the fake machine', 'Image processing complete.')]
    cases += [(line, 'negative figure') for line in NEGATIVES]
    for stream in ('out', 'err'):
        for line, fault in cases:
            with tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, f'bench_case.{stream}'), 'w',
                          encoding='utf-8') as f:
                    f.write(line + '\n')
                status, said = check(root, folder)
            if fault is None and (status != 0 or said):
                failures.append(f'a figure line taken for a fault on {stream}: {line!r}: {said}')
            if fault is not None and (status != 1 or len(said) != 1 or
                                      not said[0].startswith(fault)):
                failures.append(f'not found as {fault} on {stream}: {line!r}: {said}')
    return failures


def the_check_tells_rows_timed_unlike(root):
    failures = []
    for ours, peer, fault in ROWS:
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'bench_case.tsv'), 'w', encoding='utf-8') as f:
                f.write(f'the case\t1.5\t2.5\t{ours}\t{peer}\n' if ours or peer else
                        'the case\t1.5\t2.5\n')
            status, said = check(root, folder)
        if fault is None and (status != 0 or said):
            failures.append(f'sides timed alike taken for a fault: {ours!r} / {peer!r}: {said}')
        if fault is not None and (status != 1 or len(said) != 1 or
                                  not said[0].startswith(fault)):
            failures.append(f'not found as {fault}: {ours!r} / {peer!r}: {said}')
    return failures


def bench_run_records_what_it_shows(root):
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        program = os.path.join(folder, 'bench_seen')
        with open(program, 'w', encoding='utf-8') as f:
            f.write(FAKE)
        os.chmod(program, stat.S_IRWXU)
        record = os.path.join(folder, 'record')
        env = dict(os.environ, DISPLAY=':0', BRENWICK_BENCH_RECORD=record)
        result = subprocess.run(['bash', os.path.join(root, 'scripts', 'bench-run'), program],
                                capture_output=True, text=True, env=env, check=False)
        if result.returncode != 0:
            failures.append(f'exit status {result.returncode}: {result.stderr}')
        with open(os.path.join(record, 'bench_seen.out'), encoding='utf-8') as f:
            out = f.read().splitlines()
        with open(os.path.join(record, 'bench_seen.err'), encoding='utf-8') as f:
            err = f.read().splitlines()
        if out != ['ring nesting 1.769 ms, PolyTree 0.928 ms, ratio 1.91',
                   'a layer of 578660 outlines: first frame 1637.3 ms']:
            failures.append(f'recorded standard output: {out}')
        if err != ['******        Statistics on Transfer (Write)        ******']:
            failures.append(f'recorded standard error: {err}')
        status, said = check(root, record)
        if status != 1 or said != [
                'stray line: bench_seen (err): '
                '******        Statistics on Transfer (Write)        ******']:
            failures.append(f'the check of the record said: {said}')
    return failures


def probe_run(root, probe):
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        record = os.path.join(folder, 'record')
        env = dict(os.environ, DISPLAY=':0', BRENWICK_BENCH_RECORD=record)
        result = subprocess.run(['bash', os.path.join(root, 'scripts', 'bench-run'), probe, '--',
                                 '--benchmark_repetitions=2'],
                                capture_output=True, text=True, env=env, check=False)
        if result.returncode != 0:
            failures.append(f'the probe\'s run: exit status {result.returncode}: {result.stderr}')
        name = os.path.basename(probe)
        rows = []
        path = os.path.join(record, f'{name}.tsv')
        if os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                rows = [line.rstrip('\n').split('\t') for line in f if line.strip()]
        timings = sorted(tuple(row[3:]) for row in rows)
        expected = sorted([('one after the other, mean of 2 repetitions of 2 iterations',) * 2,
                           ('in turns, median of 3',) * 2])
        if timings != expected:
            failures.append(f'the probe\'s rows say they were timed {timings}, not {expected}')
        if 'rows not timed in turns:' not in result.stdout:
            failures.append(f'the summary does not say how its rows were timed:\n{result.stdout}')
        status, said = check(root, record)
        if status != 0:
            failures += [f'the probe\'s run: {fault}' for fault in said]
    return failures


def the_last_recorded_run(root, build, probe):
    failures = probe_run(root, probe)
    record = os.path.join(build, 'bench-output')
    if os.path.isdir(record):
        status, said = check(root, record)
        if status != 0:
            failures += said
    else:
        print(f'no recorded whole run in {record} (scripts/bench records one): the probe\'s only')
    return failures


def main(argv):
    root, build, case, probe = argv[1], argv[2], argv[3], argv[4]
    if case == 'TheCheckTellsStraysFromFigures':
        failures = the_check_tells_strays_from_figures(root)
    elif case == 'TheCheckTellsRowsTimedUnlike':
        failures = the_check_tells_rows_timed_unlike(root)
    elif case == 'BenchRunRecordsWhatItShows':
        failures = bench_run_records_what_it_shows(root)
    elif case == 'TheLastRecordedRun':
        failures = the_last_recorded_run(root, build, probe)
    else:
        print(f'unknown case {case}')
        return 2
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
