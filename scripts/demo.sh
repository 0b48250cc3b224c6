#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and renders the built-in demo
# through the plug-in: a sound file and its spectrogram, in build/demo/.
# Says each step in one line; cmake's output only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "demo: $*" >&2; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
quietly() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    say "failed: $*"
    return 1
  fi
}

say "checking packages"
scripts/setup.sh demo
say "configuring the build"
quietly cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
say "building the plug-in and the tool"
quietly cmake --build build -j"$(nproc)" --target lumenfold-render Lumenfold
mkdir -p build/demo
say "rendering"
build/lumenfold-render --demo build/demo/lumenfold-demo.wav --spectrogram build/demo/lumenfold-demo.png "$@"
