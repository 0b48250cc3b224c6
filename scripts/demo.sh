#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and renders the built-in demo
# through the plug-in: a sound file and its spectrogram, in build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then scripts/setup.sh; else sudo scripts/setup.sh; fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target lumenfold-render Lumenfold >/dev/null
mkdir -p build/demo
build/lumenfold-render --demo build/demo/lumenfold-demo.wav --spectrogram build/demo/lumenfold-demo.png "$@"
