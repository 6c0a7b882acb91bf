#!/usr/bin/env bash
# Builds the core and its tests with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/, then runs those tests and the fuzz targets side by side (each fuzz target for
# KAVLO_FUZZ_SECONDS, 60 by default). Any sanitizer report or fuzz finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-sanitize/build.ninja ]; then
  # -O1 keeps the instrumented code quick enough to fuzz; asserts stay on.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKAVLO_SANITIZE=ON
fi
cmake --build build-sanitize -j "$(nproc)" \
  --target kavlo_core_tests fuzz_datafile fuzz_phone_item fuzz_restore
cd build-sanitize
QT_QPA_PLATFORM=offscreen ctest -L sanitize --output-on-failure -j 4 --timeout 600
