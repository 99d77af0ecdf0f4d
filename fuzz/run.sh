#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   fuzz/run.sh [seconds per target, default 60] [target ...]   (default: all)
# A target starts from its seeds in fuzz/corpus/<target>/; the inputs it finds
# stay in <build>/fuzz-corpus/<target>/ and its output in <build>/fuzz-<target>.log.
# An input that crashes a target (or leaks, or hangs it) is kept beside the seeds
# as fuzz/corpus/<target>/crash-<hash> (leak-, timeout-), so the test
# fuzz.replay_<target> runs it from then on: fix the code, keep the file.
# FUZZ_JOBS targets run side by side (default 1); FUZZ_BUILD_DIR is the build,
# built with FUZZ_BUILD_JOBS parallel jobs (default 3).
# Installs clang and its libFuzzer runtime with apt-get when they are missing.
set -euo pipefail
SECONDS_PER_TARGET=${1:-60}
[ $# -gt 0 ] && shift
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(dirname "$HERE")
BUILD=${FUZZ_BUILD_DIR:-$SRC/build-fuzz}
JOBS=${FUZZ_JOBS:-1}

TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for f in "$HERE"/fuzz_*.cpp; do
    n=$(basename "$f" .cpp)
    TARGETS+=("${n#fuzz_}")
  done
fi

"$SRC/scripts/install-deps.sh" clang libclang-rt-14-dev
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPANEL_FUZZ=ON -DPANEL_TESTS=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j"${FUZZ_BUILD_JOBS:-3}" --target "${TARGETS[@]/#/fuzz_}"

run_one() {
  local t=$1
  mkdir -p "$BUILD/fuzz-corpus/$t"
  (cd "$BUILD/fuzz" && ./fuzz_"$t" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 -max_len=4096 \
    -timeout=20 -artifact_prefix="$SRC/fuzz/corpus/$t/" "$BUILD/fuzz-corpus/$t" "$SRC/fuzz/corpus/$t" \
    >"$BUILD/fuzz-$t.log" 2>&1) || true
  local runs found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/fuzz-$t.log" | tail -1)
  found=$(grep -E '^(SUMMARY|==[0-9]+==ERROR)|fuzz check failed|Test unit written' "$BUILD/fuzz-$t.log" || true)
  echo "== fuzz_$t: ${runs:-?} executions in ${SECONDS_PER_TARGET}s, corpus $(ls "$BUILD/fuzz-corpus/$t" | wc -l) inputs"
  [ -z "$found" ] || echo "$found"
}
export -f run_one
export BUILD SRC SECONDS_PER_TARGET
printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {}'
