#!/usr/bin/env bash
# Installs what is missing, builds everything (benchmarks included) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh

# The DNS-SD test needs an Avahi daemon; the shared helper runs one that serves loopback only.
# Without it that test skips and says why.
mdns=../shared/tools/mdns-loopback
if [ -x "$mdns" ] && [ "$(id -u)" -eq 0 ]; then
  "$mdns" start || echo "test.sh: no loopback Avahi daemon; the DNS-SD test will skip"
fi

(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600)

# The core again, built by clang with sanitizers, and a minute of fuzzing for each outside format.
./scripts/sanitize.sh
