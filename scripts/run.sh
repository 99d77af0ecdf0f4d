#!/usr/bin/env bash
# Installs what is missing, builds, and runs the operator panel beside the
# controller simulator under a fresh target root (default: ./run-root).
# Without a display it starts a virtual one (Xvfb) so the program still runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Only what the run needs: the tests and benchmarks are built by scripts/test.sh.
./scripts/build.sh operator-panel controller-sim languages
ROOT="${TARGET_ROOT:-$PWD/run-root}"
mkdir -p "$ROOT/home/root" "$ROOT/dev" "$ROOT/dev/sda1" # sda1: the stand-in USB stick
[ -x scripts/seed-root.sh ] && scripts/seed-root.sh "$ROOT"
export TARGET_ROOT="$ROOT"
build/controller-sim --root "$ROOT" &
SIM=$!
trap 'kill $SIM 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$ROOT/dev/ttymxc1" ] && break; sleep 0.1; done
if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec xvfb-run -a -s "-screen 0 480x272x24" build/operator-panel
fi
build/operator-panel
