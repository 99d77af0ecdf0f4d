#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
cd build
# Most tests spend their time waiting on the simulator, the line or a timer:
# two at a time per core keeps the cores busy (the tests wait with generous
# limits, so they also pass on a loaded machine).
ctest --output-on-failure -j"$((2 * $(nproc)))"
