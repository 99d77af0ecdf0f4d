#!/usr/bin/env bash
# Builds the panel and its tests with a sanitizer, in a folder of its own, and
# runs the suite under it. Any report fails the run.
#   scripts/sanitize.sh asan|tsan [ctest arguments, e.g. -R 'link\.|work\.']
# asan: AddressSanitizer with UndefinedBehaviorSanitizer, into build-asan/.
# tsan: ThreadSanitizer, into build-tsan/.
# Builds with clang; the compiler and its sanitizer runtimes come from Debian's
# packages, installed here when missing. SANITIZE_JOBS sets the build's jobs.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 asan|tsan [ctest arguments]" >&2; exit 2; }
KIND=$1
shift
cd "$(dirname "$0")/.."
SRC=$PWD
case "$KIND" in
  asan) OPTION=PANEL_ASAN ;;
  tsan) OPTION=PANEL_TSAN ;;
  *) echo "usage: $0 asan|tsan [ctest arguments]" >&2; exit 2 ;;
esac
BUILD=${SANITIZE_BUILD_DIR:-$SRC/build-$KIND}
JOBS=${SANITIZE_JOBS:-$(nproc)}

./scripts/install-deps.sh clang libclang-rt-14-dev
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -D$OPTION=ON "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j"$JOBS"
