#!/usr/bin/env bash
# Builds the panel and its tests with a sanitizer, in a folder of its own, and
# runs the suite (or the tests chosen by ctest arguments) under it:
#   scripts/sanitize.sh asan [ctest arguments]   AddressSanitizer and
#                                                UndefinedBehaviorSanitizer, build-asan/
#   scripts/sanitize.sh tsan [ctest arguments]   ThreadSanitizer, build-tsan/
# For example `scripts/sanitize.sh tsan -L threaded` runs the tests of the worker
# threads (and only builds what they need: their executables, the programs they
# start and the compiled languages). Any report, from a test or from a
# program a test starts, fails the run; the reports are printed at the end and
# kept in <build>/sanitizer-reports/.
# Builds with clang; clang and its sanitizer runtimes come from Debian's packages
# and are installed here when missing. SANITIZE_JOBS sets the build's parallel
# jobs (the tests run twice as many at a time) and SANITIZE_BUILD_DIR its folder.
set -euo pipefail
usage() { echo "usage: $0 asan|tsan [ctest arguments]" >&2; exit 2; }
[ $# -ge 1 ] || usage
KIND=$1
shift
cd "$(dirname "$0")/.."
SRC=$PWD
case "$KIND" in
  asan) OPTION=PANEL_ASAN ;;
  tsan) OPTION=PANEL_TSAN ;;
  *) usage ;;
esac
BUILD=${SANITIZE_BUILD_DIR:-$SRC/build-$KIND}
JOBS=${SANITIZE_JOBS:-$(nproc)}

./scripts/install-deps.sh clang libclang-rt-14-dev
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Line tables are all a report needs to name files and lines; -O1 keeps the
# stacks readable and builds faster than -O2.
# A new folder is made for Ninja, which builds the chosen tests side by side.
GENERATOR=()
[ -f "$BUILD/CMakeCache.txt" ] || ! command -v ninja >/dev/null || GENERATOR=(-G Ninja)
CC=clang CXX=clang++ cmake -S "$SRC" -B "$BUILD" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -D"$OPTION"=ON "${LAUNCHER[@]}" >/dev/null
if [ $# -gt 0 ]; then
  # Only what the chosen tests run: their executables and the programs they start.
  mapfile -t TESTS < <(cd "$BUILD" && ctest -N "$@" | sed -n 's/^ *Test *#[0-9]*: [a-z0-9_]*\.\(tst_[a-z0-9_]*\|replay_[a-z0-9_]*\)$/\1/p')
  [ ${#TESTS[@]} -gt 0 ] || { echo "no test matches: $*" >&2; exit 2; }
  cmake --build "$BUILD" -j"$JOBS" --target operator-panel controller-sim store-saver languages "${TESTS[@]}"
else
  cmake --build "$BUILD" -j"$JOBS"
fi

REPORTS=$BUILD/sanitizer-reports
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
case "$KIND" in
  asan)
    # Full stacks for the leak reports, so the suppressions can name the code
    # that made an allocation (scripts/lsan.supp says which and why).
    export ASAN_OPTIONS="log_path=$REPORTS/asan:detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions=$SRC/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="log_path=$REPORTS/asan:print_stacktrace=1:halt_on_error=1"
    ;;
  tsan)
    # Qt comes from Debian, not built with ThreadSanitizer: its own accesses are
    # not instrumented and its locks (futexes) are invisible to the tool, so the
    # accesses its libraries make through intercepted calls (memcpy, free, ...)
    # are not checked; every access of our code is. scripts/tsan.supp holds the
    # remaining reports inside Qt itself.
    export TSAN_OPTIONS="log_path=$REPORTS/tsan:suppressions=$SRC/scripts/tsan.supp:ignore_noninstrumented_modules=1:second_deadlock_stack=1"
    ;;
esac

status=0
# Two tests a core, as scripts/test.sh runs them: most of a test's time is
# spent waiting on the simulator, the line or a timer, even under the sanitizer.
(cd "$BUILD" && ctest --output-on-failure -j"$((2 * JOBS))" "$@") || status=$?
if compgen -G "$REPORTS/*" >/dev/null; then
  echo "==== $KIND reports ($REPORTS)"
  cat "$REPORTS"/*
  status=1
fi
exit $status
