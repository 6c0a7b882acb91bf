#!/usr/bin/env bash
# Configures (once) and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  # A unity build: a clean build of the libraries takes about 40 % less CPU, and these scripts
  # build from clean (a developer's own build folder keeps it off, for quick edits).
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVLO_UNITY=ON
fi
cmake --build build -j "$(nproc)"
