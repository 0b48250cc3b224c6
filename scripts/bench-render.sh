#!/usr/bin/env bash
# Sets up, builds and times lumenfold-render on a ten-minute 16-bit stereo
# file (a second-order LFO sweep), then prints the medians of its peak
# memory and of its whole run beside the plug-in's processing inside it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target lumenfold_render_bench >/dev/null

out=build/bench-render-results.json
build/bench/lumenfold_render_bench \
  --benchmark_repetitions="${REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null

python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = next(r for r in runs if r.get("aggregate_name") == "median")
print("lumenfold-render, 10 minutes of 16-bit stereo at 48 kHz, medians of", median["repetitions"], "runs")
print(f"peak memory            {median['peak_mb']:8.1f} MB")
print(f"whole run              {median['whole_s']:8.3f} s")
print(f"processing alone       {median['processing_s']:8.3f} s")
print(f"whole / processing     {median['whole_over_processing']:8.2f}")
PY
