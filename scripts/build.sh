#!/usr/bin/env bash
# Configures and builds into build/: the targets given as arguments, or everything.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
