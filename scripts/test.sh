#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test:
# the release build's tests, the threaded host tests under ThreadSanitizer
# (scripts/tsan.sh; minutes, so a race fails before the longest step), then
# the same tests under AddressSanitizer, LeakSanitizer and UBSan with a
# bounded fuzzing run (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
scripts/tsan.sh
scripts/sanitize.sh
