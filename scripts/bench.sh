#!/usr/bin/env bash
# Sets up, builds and runs the benchmarks, then prints the medians side by side.
# Repetitions are randomly interleaved so both halves of a pair share the
# machine's load; quote the medians and ratios of one run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target lumenfold_bench >/dev/null

out=build/bench-results.json
build/bench/lumenfold_bench \
  --benchmark_repetitions="${REPETITIONS:-15}" \
  --benchmark_min_time="${MIN_TIME:-0.1}" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null

python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
print(f"{'setting':<18}{'processFrame ns':>17}{'plain loop ns':>15}{'ratio':>8}{'allocs/frame':>14}")
for name, r in median.items():
    if not name.startswith("BM_ProcessFrame/"):
        continue
    plain = median[name.replace("BM_ProcessFrame", "BM_PlainLoop")]
    a, b = r["ns_per_frame"] * 1e9, plain["ns_per_frame"] * 1e9
    print(f"{r['label']:<18}{a:>17.2f}{b:>15.2f}{a / b:>8.3f}{r['allocs_per_frame']:>14.0f}")
PY
