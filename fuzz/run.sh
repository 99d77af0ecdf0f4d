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
cmake --build "$BUILD" -j"$(nproc)" --target fuzz_seq fuzz_index fuzz_csv fuzz_guest fuzz_remote

# Seeds: a valid input of each kind, written here so nothing binary is kept in the tree.
unhex() { python3 -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.stdin.read().strip()))'; }
CORPUS=$BUILD/fuzz-corpus
mkdir -p "$CORPUS"/{seq,index,csv,guest,remote}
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

# A client's session (first byte: remote start allowed, writes cut as they come): ping, a
# recipe, a glass, ingredients, reads, a start, the change queries, deletions; the
# same cut short in 5-byte writes; a recipe sent whole.
session="80f14701fff1c781fff14e5209222b31355b424c504657594758455b2f25fff1455e180576756a6a727c61476559474bcd5a5a655c514722ccfff14b57"
session+="596048445e2923202445667920593034fff14957596048445c2a273c2023255a7578225a5a424fb84722d4fff1cd57596048445abdfff1c15759604844b1"
session+="fff14c57596048420a3f31383f6665584758455a5a424c5347575944b0442fe9fff1445e180576756a6a727c61476514fff1c25759475884fff1cf5759"
session+="475889fff1435e180576756a6a727c61476559474f355a5a655c5146575aaf5930ddfff1425e180576756a6a727c61476559475bad5b2f8dfff14f5759"
session+="6048445a5a41a45133a0fff1c35759475885fff1cc575947588afff1ce88ff"
echo -n "$session" | unhex > "$CORPUS/remote/session"
echo -n "85${session:2:120}" | unhex > "$CORPUS/remote/split"
echo -n "80f157561e4458455a5b43445f4c575a455b475958414e504657594758405e503d4e514657593859455a5a3d4d504657264658455a25434c50462858475845255b424c50395553ff" \
  | unhex > "$CORPUS/remote/guest"

cd "$BUILD/fuzz"
for t in seq index csv guest remote; do
  echo "== fuzz_$t for ${SECONDS_PER_TARGET}s"
  ./fuzz_$t -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 -max_len=4096 \
    "$CORPUS/$t" 2>&1 | grep -E '^stat::number_of_executed_units|^Done|ERROR|SUMMARY|crash|fuzz check' || true
done
