#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test:
# the release build's tests, the threaded host tests under ThreadSanitizer
# (scripts/tsan.sh; minutes, so a race fails before the longest step), then
# the same tests under AddressSanitizer, LeakSanitizer and UBSan with a
# bounded fuzzing run (scripts/sanitize.sh). Says how long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."

step() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "test: $name took $((SECONDS - start)) s"
}

release_build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)"
}

step set-up scripts/setup.sh
step "release build" release_build
step "release tests" ctest --test-dir build --output-on-failure -j"$(nproc)"
step "ThreadSanitizer build and tests" scripts/tsan.sh
step "sanitizer build, tests and fuzzing" scripts/sanitize.sh
echo "test: all steps took $SECONDS s"
