#!/usr/bin/env bash
# Sets up, builds and times lumenfold-render as a user runs it: on a
# ten-minute 16-bit stereo file (a second-order LFO sweep), printing the
# medians of its peak memory and of its whole run beside the plug-in's
# processing inside it; and on the built-in demo, printing the medians of its
# render (the tool's own figure) beside the processing inside it.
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
ten = median("BM_RenderTenMinutes")
print("lumenfold-render, 10 minutes of 16-bit stereo at 48 kHz, medians of", ten["repetitions"], "runs")
print(f"peak memory            {ten['peak_mb']:8.1f} MB")
print(f"whole run              {ten['whole_s']:8.3f} s")
print(f"processing alone       {ten['processing_s']:8.3f} s")
print(f"whole / processing     {ten['whole_over_processing']:8.2f}")
demo = median("BM_RenderDemo")
print("lumenfold-render --quiet --demo OUT.wav (6 s of stereo at 48 kHz), medians of",
      demo["repetitions"], "x", int(demo["runs"]), "runs")
print(f"render                 {demo['render_ms']:8.2f} ms")
print(f"processing alone       {demo['processing_ms']:8.2f} ms")
print(f"render / processing    {demo['render_over_processing']:8.2f}")
PY
