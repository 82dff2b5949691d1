#!/usr/bin/env python3
"""scripts/setup while another process holds the package lock.

    setup_lock_wait_test.py <repository root>

apt-get, dpkg-query, sudo and locale are stand-ins on PATH (every package
reads as missing, apt-get writes its arguments down), and the lock is a file
of the test's own, held with the fcntl lock apt and dpkg use. Held for
longer than the wait allows, setup fails naming the holder and runs no
apt-get; released while setup waits, setup goes on and hands apt-get the
same bounded wait.
"""

import os
import subprocess
import sys
import tempfile

STANDINS = {
    'dpkg-query': '#!/bin/sh\nexit 1\n',
    'apt-get': '#!/bin/sh\necho "$*" >>"$APT_LOG"\n',
    'sudo': '#!/bin/sh\nexec "$@"\n',
    'locale': '#!/bin/sh\necho de_DE.utf8\n',
}

# Takes the lock, says so, and lets it go when told (a line on stdin).
HOLDER = '''
import fcntl, sys
lock = open(sys.argv[1], "w")
fcntl.lockf(lock, fcntl.LOCK_EX)
print("held", flush=True)
sys.stdin.readline()
'''


def main(root):
    script = os.path.join(root, 'scripts', 'setup')
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        bin_dir = os.path.join(folder, 'bin')
        os.mkdir(bin_dir)
        for name, text in STANDINS.items():
            path = os.path.join(bin_dir, name)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
            os.chmod(path, 0o755)
        lock = os.path.join(folder, 'lock-frontend')
        open(lock, 'w', encoding='utf-8').close()
        apt_log = os.path.join(folder, 'apt.log')
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ['PATH'],
                   APT_LOG=apt_log, BRENWICK_APT_LOCKS=lock)

        holder = subprocess.Popen([sys.executable, '-c', HOLDER, lock], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        try:
            if holder.stdout.readline().strip() != 'held':
                return ['the holder did not take the lock']

            # Held past the wait: a failure that names the holder.
            result = subprocess.run(['bash', script], capture_output=True, text=True,
                                    env=dict(env, BRENWICK_APT_LOCK_WAIT='1'), check=False)
            if result.returncode == 0:
                failures.append('setup passed while the lock was held')
            if 'still holds the package lock' not in result.stderr or \
                    f'{holder.pid} ' not in result.stderr:
                failures.append(f'the holder is not named: {result.stderr!r}')
            if os.path.exists(apt_log):
                failures.append('apt-get ran while the lock was held')

            # Released while setup waits: it goes on.
            waiting = subprocess.Popen(['bash', script], stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True,
                                       env=dict(env, BRENWICK_APT_LOCK_WAIT='120'))
            seen = []
            for line in waiting.stdout:
                seen.append(line)
                if line.startswith('setup: waiting up to 120 s'):
                    break
            holder.stdin.write('\n')
            holder.stdin.flush()
            holder.wait()
            out, err = waiting.communicate()
            if not any(line.startswith('setup: waiting up to 120 s') for line in seen):
                failures.append(f'setup did not say it waits: {"".join(seen) + out!r}')
            if waiting.returncode != 0:
                failures.append(f'setup failed after the release: {err!r}')
            calls = open(apt_log, encoding='utf-8').read().splitlines() \
                if os.path.exists(apt_log) else []
            if len(calls) != 2 or not calls[0] == '-o DPkg::Lock::Timeout=120 update' or \
                    not calls[1].startswith('-o DPkg::Lock::Timeout=120 install -y '):
                failures.append(f'apt-get was called as {calls!r}')
        finally:
            if holder.poll() is None:
                holder.kill()
                holder.wait()
    return failures


if __name__ == '__main__':
    problems = main(sys.argv[1])
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)
