#!/usr/bin/env bash
# Configures and builds into build/: the targets given as arguments, or everything.
set -euo pipefail
cd "$(dirname "$0")/.."
# An optimised build without debug information: what the machine runs, and the
# quickest to build. For a debugger, configure build/ with
# -DCMAKE_BUILD_TYPE=RelWithDebInfo once; this script keeps what is configured.
# A new build folder is made for Ninja, which builds several chosen targets
# side by side; a folder configured before keeps its generator.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  GENERATOR=()
  command -v ninja >/dev/null && GENERATOR=(-G Ninja)
  cmake -S . -B build "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
