#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   fuzz/run.sh [seconds per target, default 60]
# Installs clang and its libFuzzer runtime with apt-get when they are missing.
set -euo pipefail
SECONDS_PER_TARGET=${1:-60}
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(dirname "$HERE")
BUILD=${FUZZ_BUILD_DIR:-$SRC/build-fuzz}

"$SRC/scripts/install-deps.sh" clang libclang-rt-14-dev

CC=clang CXX=clang++ cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPANEL_FUZZ=ON -DPANEL_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target fuzz_seq fuzz_index fuzz_csv fuzz_guest

# Seeds: a valid input of each kind, written here so nothing binary is kept in the tree.
unhex() { python3 -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.stdin.read().strip()))'; }
CORPUS=$BUILD/fuzz-corpus
mkdir -p "$CORPUS"/{seq,index,csv,guest}
seq61="080f0a000302030203020302010101010101"
seq61+="03050a0f00010000007f03050a0f00010000007f03050a0f00010000007f03050a0f00010000007f000000"
echo -n "$seq61" | unhex > "$CORPUS/seq/preset"
echo -n "${seq61:0:118}" | unhex > "$CORPUS/seq/short"
echo -n "0000000200000002006100000001000000020031" | unhex > "$CORPUS/seq/ingredients"
echo -n "0000270f00000000000000000000000000000000000000000000000000000000" | unhex > "$CORPUS/index/empty"
echo -n "000027100000000100000001000027100000000100002710000000010000000100002710000000020075000000010000000200410000271000000001000027100000000200410000000000000000" \
  | unhex > "$CORPUS/index/one"
printf '8,3,2,15,10,0,3,5,15,10,127,1,0,0,0,0,3,5,15,10,127,1,0,0,0,0,3,5,15,10,127,1,0,0,0,0,3,5,15,10,127,1,0,0,0,\n3,5,3,6\n' \
  > "$CORPUS/csv/table"
echo -n "0003616263030000010502${seq61:0:116}02" | unhex > "$CORPUS/guest/form"

cd "$BUILD/fuzz"
for t in seq index csv guest; do
  echo "== fuzz_$t for ${SECONDS_PER_TARGET}s"
  ./fuzz_$t -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 -max_len=4096 \
    "$CORPUS/$t" 2>&1 | grep -E '^stat::number_of_executed_units|^Done|ERROR|SUMMARY|crash|fuzz check' || true
done
