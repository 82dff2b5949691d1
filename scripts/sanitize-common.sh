# The steps the scripts/sanitize-* scripts share, sourced by each of them:
# the sanitizer's compile flags and run-time options, clang with LLVM's
# OpenMP runtime where the thread checker must see OpenMP's barriers, the
# build folder's configuration, the build and the test runs. Each script
# keeps what is its own: the build folder, the targets and the tests.
#
# After sourcing, the working folder is the repository root ($root) and
# $jobs holds JOBS, or the default the script passes to sanitize_jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
script="$(basename "$0")"

# Sanitized objects are cached like scripts/build's: keyed on paths relative
# to the clone, so another clone's run reuses them.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export QT_RCC_SOURCE_DATE_OVERRIDE=1

configure_options=()
flags=""
jobs="${JOBS:-3}"

# SANITIZE_PLAN=FILE: a plan run. Nothing is installed, built or run; each
# sanitizer kind, build and test selection the script asks for is written
# to FILE instead, one tab-separated line each ("kind", "build", "ctest",
# "gtest", then the arguments), for the check that every test a script
# builds is run by it (tests/harness/sanitize_every_built_test.py).
plan="${SANITIZE_PLAN:-}"
sanitize_plan() {
  local IFS=$'\t'
  printf '%s\n' "$*" >>"$plan"
}

# sanitize_jobs DEFAULT: the build's and the tests' parallel jobs, JOBS
# when it is set.
sanitize_jobs() {
  jobs="${JOBS:-$1}"
}

# sanitize_asan [LSAN_SUPPRESSIONS] [full-stacks]: AddressSanitizer with
# LeakSanitizer and UndefinedBehaviorSanitizer. gcc's undefined group leaves
# out float-to-integer overflow, so a NaN or out-of-range coordinate cast to
# an index would pass unseen: it is asked for by name. The suppression file is one
# of scripts/lsan-*.supp; full-stacks unwinds every allocation's stack (the
# platform's libraries have no frame pointers, and a suppression may name a
# frame deep inside them).
sanitize_asan() {
  local suppressions="${1:-}" stacks="${2:-}"
  [ -z "$plan" ] || sanitize_plan kind asan
  flags="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  if [ "$stacks" = full-stacks ]; then
    ASAN_OPTIONS+=":fast_unwind_on_malloc=0"
  fi
  if [ -n "$suppressions" ]; then
    export LSAN_OPTIONS="suppressions=$root/scripts/$suppressions:print_suppressions=0"
  fi
  export UBSAN_OPTIONS="print_stacktrace=1"
}

# sanitize_tsan [ignore-uninstrumented] [undefined]: ThreadSanitizer with
# the shared suppressions. ignore-uninstrumented leaves the accesses of
# libraries that were not built with it (OpenMP's runtime, D-Bus under Qt)
# to their own synchronisation, which the tool cannot see. undefined adds
# UndefinedBehaviorSanitizer to the same build (clang takes both at once),
# float-to-integer overflow named as for AddressSanitizer, and stops a test
# at its first report: the code that has no other build with it gets its
# check for the cost of none.
sanitize_tsan() {
  local option undefined=""
  [ -z "$plan" ] || sanitize_plan kind tsan
  flags="-fsanitize=thread -fno-omit-frame-pointer"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  for option in "$@"; do
    case "$option" in
      ignore-uninstrumented) TSAN_OPTIONS+=":ignore_noninstrumented_modules=1" ;;
      undefined) undefined=1 ;;
    esac
  done
  TSAN_OPTIONS+=":suppressions=$root/scripts/tsan.supp"
  if [ -n "$undefined" ]; then
    flags="-fsanitize=thread,undefined,float-cast-overflow -fno-omit-frame-pointer"
    flags+=" -fno-sanitize-recover=undefined,float-cast-overflow"
    export UBSAN_OPTIONS="print_stacktrace=1"
  fi
}

# sanitize_unknown_kind KIND: the usage error for a kind other than asan
# or tsan.
sanitize_unknown_kind() {
  echo "$script: unknown sanitizer: $1 (asan or tsan)" >&2
  exit 2
}

# sanitize_clang_openmp: compile with clang 14 and LLVM's OpenMP runtime,
# installed when missing. GCC's runtime is not instrumented, so the thread
# checker would not see its barriers and would report every parallel loop,
# while LLVM's runtime hands its synchronisation to the tool through its
# Archer plug-in. Precompiled headers are off because clang 14 crashes on
# the tests' one when OpenMP is on.
sanitize_clang_openmp() {
  local missing=() p status
  for p in clang-14 libclang-rt-14-dev libomp-14-dev; do
    [ -z "$plan" ] || break
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$script: installing ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
      apt-get update
      env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    else
      sudo apt-get update
      sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    fi
  fi
  export CC=clang-14 CXX=clang++-14
  export OMP_TOOL_LIBRARIES=/usr/lib/llvm-14/lib/libarcher.so
  configure_options+=(-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON)
}

# sanitize_unity: batches of eight units, as scripts/build compiles (about
# half the time).
sanitize_unity() {
  configure_options+=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)
}

# sanitize_build DIR TARGET...: configures DIR with the flags (once, and
# again when the script's flags are no longer those of its cache), then
# builds the targets.
sanitize_build() {
  local dir="$1"
  shift
  if [ -n "$plan" ]; then
    sanitize_plan build "$dir" "$@"
    return 0
  fi
  if [ ! -f "$dir/build.ninja" ] ||
    ! grep -qxF "CMAKE_CXX_FLAGS:STRING=$flags" "$dir/CMakeCache.txt"; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBRENWICK_BUILD_BENCH=OFF "${configure_options[@]}" \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
  fi
  cmake --build "$dir" --parallel "$jobs" --target "$@"
}

# sanitize_ctest DIR CTEST_ARGUMENT...: the tests below DIR, $test_jobs
# (else $jobs) at once, run through $runner: nothing, or what the script
# puts there from $xvfb and $gl_driver. A selection that finds no test, or
# no test for one of the groups its -R names ("A|B|C": a test of each),
# fails before anything runs: a script whose tests moved to another folder
# or program must not pass having tested nothing. The tests found are
# counted on the log ("sanitize-x: N tests in DIR").
runner=()
test_jobs=""
sanitize_ctest() {
  local dir="$1"
  shift
  if [ -n "$plan" ]; then
    sanitize_plan ctest "$dir" "$@"
    return 0
  fi
  sanitize_count_tests "$dir" "$@" || return 1
  "${runner[@]}" ctest --test-dir "$dir" --output-on-failure --parallel "${test_jobs:-$jobs}" "$@"
}

# sanitize_count_tests DIR CTEST_ARGUMENT...: lists the selection (ctest
# --show-only) and checks it as sanitize_ctest says; each test program in
# $count_programs (when the script sets it) must give at least one test.
count_programs=()
sanitize_count_tests() {
  local dir="$1" listed names regex="" previous="" argument count group program
  local -a groups missing=()
  shift
  for argument in "$@"; do
    [ "$previous" = "-R" ] && regex="$argument"
    previous="$argument"
  done
  if ! listed=$(ctest --test-dir "$dir" --show-only=json-v1 "$@" 2>/dev/null |
    python3 -c '
import json, os, sys
for test in json.load(sys.stdin).get("tests", []):
    command = test.get("command") or ["?"]
    print(os.path.basename(command[0]) + "\t" + test["name"])'); then
    echo "$script: ctest cannot list the tests in $dir" >&2
    return 1
  fi
  names=$(cut -f2 <<<"$listed")
  count=$(grep -c . <<<"$listed" || true)
  if [ "$count" -eq 0 ]; then
    echo "$script: no test in $dir${regex:+ matches $regex}" >&2
    return 1
  fi
  if [ -n "$regex" ]; then
    # The groups are the alternatives at the top level: "^File(A|B)\." is
    # one group, whose parenthesised alternatives are not split.
    mapfile -t groups < <(python3 -c '
import sys
depth, group, escaped = 0, "", False
for c in sys.argv[1]:
    if escaped:
        group, escaped = group + c, False
        continue
    if c == "\\":
        escaped = True
    elif c in "([":
        depth += 1
    elif c in ")]":
        depth -= 1
    elif c == "|" and depth == 0:
        print(group)
        group = ""
        continue
    group += c
print(group)' "$regex")
    for group in "${groups[@]}"; do
      grep -qE -- "$group" <<<"$names" || missing+=("$group")
    done
  fi
  for program in "${count_programs[@]}"; do
    cut -f1 <<<"$listed" | grep -qx -- "$program" || missing+=("$program")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$script: no test in $dir for ${missing[*]}${regex:+ (of $regex)}" >&2
    return 1
  fi
  echo "$script: $count tests in $dir"
}

# sanitize_gtest PROGRAM [FILTER]: runs a test program directly (its
# gtest filter, ':'-separated patterns), as sanitize_ctest runs a
# selection: a filter that finds no test, or a pattern of it that finds
# none, fails before anything runs, and the tests found are counted on the
# log ("sanitize-x: N tests in PROGRAM").
sanitize_gtest() {
  local program="$1" filter="${2:-*}" listed names count pattern
  local -a patterns missing=()
  if [ -n "$plan" ]; then
    sanitize_plan gtest "$program" "$filter"
    return 0
  fi
  if ! listed=$("$program" --gtest_list_tests --gtest_filter="$filter" 2>/dev/null); then
    echo "$script: $program cannot list its tests" >&2
    return 1
  fi
  # "Suite." lines, then "  Test" lines under them (comments after '#').
  names=$(awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' <<<"$listed")
  count=$(grep -c . <<<"$names" || true)
  if [ "$count" -eq 0 ]; then
    echo "$script: no test in $program matches $filter" >&2
    return 1
  fi
  IFS=: read -ra patterns <<<"$filter"
  for pattern in "${patterns[@]}"; do
    "$program" --gtest_list_tests --gtest_filter="$pattern" 2>/dev/null | grep -q '^  ' ||
      missing+=("$pattern")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$script: no test in $program for ${missing[*]} (of $filter)" >&2
    return 1
  fi
  echo "$script: $count tests in $program"
  "${runner[@]}" "$program" --gtest_filter="$filter"
}

# An X server of the run's own. -noreset: see scripts/test.
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

# sanitize_gl_driver: $gl_driver runs a GL test program under
# AddressSanitizer with the software GL driver loaded from the start and
# kept until the leak check. Unloaded at exit, the driver took its globals
# along, and what they held for the life of the process showed as leaks of
# an unknown module. The driver comes before the sanitizer's runtime in the
# library list, so the runtime's check of its place there is off. The
# driver allocates millions of times a frame, so allocations keep the fast
# unwinder.
gl_driver=()
sanitize_gl_driver() {
  local dri
  dri="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
  gl_driver=()
  if [ -f "$dri" ]; then
    gl_driver=(env LD_PRELOAD="$dri"
      ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=1:verify_asan_link_order=0")
  fi
}
