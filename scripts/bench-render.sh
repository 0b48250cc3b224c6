#!/usr/bin/env bash
# Sets up, builds and times lumenfold-render as a user runs it: on a
# ten-minute 16-bit stereo file (a second-order LFO sweep), written as a new
# file and over the last run's, printing the medians of its peak memory and
# of its whole run beside the plug-in's processing inside it; and on the
# built-in demo, printing the medians of its render (the tool's own figure)
# beside the processing inside it.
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
def median(name):
    return next(r for r in runs if r["run_name"].startswith(name) and r.get("aggregate_name") == "median")
fresh = median("BM_RenderTenMinutes/replacing:0")
replacing = median("BM_RenderTenMinutes/replacing:1")
print("lumenfold-render, 10 minutes of 16-bit stereo at 48 kHz, medians of", fresh["repetitions"], "runs")
print(f"{'':23}{'new file':>10}{'replacing':>11}")
print(f"{'peak memory (MB)':23}{fresh['peak_mb']:10.1f}{replacing['peak_mb']:11.1f}")
print(f"{'whole run (s)':23}{fresh['whole_s']:10.3f}{replacing['whole_s']:11.3f}")
print(f"{'processing alone (s)':23}{fresh['processing_s']:10.3f}{replacing['processing_s']:11.3f}")
print(f"{'whole / processing':23}{fresh['whole_over_processing']:10.2f}{replacing['whole_over_processing']:11.2f}")
demo = median("BM_RenderDemo")
print("lumenfold-render --quiet --demo OUT.wav (6 s of stereo at 48 kHz), medians of",
      demo["repetitions"], "x", int(demo["runs"]), "runs")
print(f"render                 {demo['render_ms']:8.2f} ms")
print(f"processing alone       {demo['processing_ms']:8.2f} ms")
print(f"render / processing    {demo['render_over_processing']:8.2f}")
PY
