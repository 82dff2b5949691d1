#!/usr/bin/env python3
"""scripts/bench-run asks its programs for the brief output.

    bench_run_brief_test.py <repository root>

A made-up program writes down what it was given: the switch that keeps
Google Benchmark's console to failures (bench/support/BenchConsole.h), the
Qt logging rules that keep the program's debug and info lines out, with a
rule of the caller's own after them (so that it wins), and a private
run-time folder when the caller has none. The engines' own timing lines
("<step> time:<seconds> s") and the hosted workspace's start-up lines stay
out of the output, the program's figures stay in.
"""

import os
import stat
import subprocess
import sys
import tempfile

SEEN = '''#!/bin/sh
echo "build bvh time:0.011855 s"
echo "ring nesting 1.769 ms, PolyTree 0.928 ms, ratio 1.91"
echo "begin build bvh time:1e-06 s"
echo "scene Init"
echo "loading image.../opt/brenwick/predefines/JG_Red.png"
echo "loading [/opt/brenwick/predefines/axis.obj]"
echo "[ImGuiDiagnostic][project=0 displaySize=1280x1024]" >&2
echo "a layer of 578660 outlines: first frame 1637.3 ms"
{{
  echo "brief=$BRENWICK_BENCH_BRIEF"
  echo "rules=$QT_LOGGING_RULES"
  echo "runtime=$XDG_RUNTIME_DIR"
  stat -c 'mode=%a' "$XDG_RUNTIME_DIR"
}} >"{out}"
'''


def main(root):
    script = os.path.join(root, 'scripts', 'bench-run')
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        program = os.path.join(folder, 'bench_seen')
        out = os.path.join(folder, 'seen.txt')
        with open(program, 'w', encoding='utf-8') as f:
            f.write(SEEN.format(out=out))
        os.chmod(program, stat.S_IRWXU)
        env = dict(os.environ, DISPLAY=':0', QT_LOGGING_RULES='brenwick.gcode.debug=true')
        env.pop('XDG_RUNTIME_DIR', None)
        result = subprocess.run(['bash', script, program], capture_output=True, text=True,
                                env=env, check=False)
        if result.returncode != 0:
            failures.append(f'exit status {result.returncode}: {result.stderr}')
        shown = result.stdout.splitlines()
        if 'ring nesting 1.769 ms, PolyTree 0.928 ms, ratio 1.91' not in shown:
            failures.append(f'the figures of the program are missing:\n{result.stdout}')
        if any(' time:' in line for line in shown):
            failures.append(f'engine timing lines shown:\n{result.stdout}')
        if 'a layer of 578660 outlines: first frame 1637.3 ms' not in shown:
            failures.append(f'the figures after the start-up lines are missing:\n{result.stdout}')
        startup = [line for line in shown + result.stderr.splitlines()
                   if line.startswith(('scene Init', 'loading ', '[ImGuiDiagnostic]'))]
        if startup:
            failures.append(f'the workspace start-up lines shown: {startup}')
        with open(out, encoding='utf-8') as f:
            seen = dict(line.rstrip('\n').split('=', 1) for line in f)
        if seen.get('brief') != '1':
            failures.append(f'no brief switch: {seen}')
        if seen.get('rules') != '*.debug=false;*.info=false;brenwick.gcode.debug=true':
            failures.append(f'logging rules: {seen.get("rules")}')
        if not seen.get('runtime') or seen.get('mode') != '700':
            failures.append(f'run-time folder: {seen}')
        if seen.get('runtime') and os.path.exists(seen['runtime']):
            failures.append('the run-time folder outlives the run')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
