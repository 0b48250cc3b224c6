#!/usr/bin/env bash
# Sets up, builds and runs the benchmarks, then prints the medians side by
# side: processFrame beside the plain loop, the block path (processBuffers)
# beside both, and each setting over "none" on its own path.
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
print(f"{'setting':<18}{'processFrame ns':>17}{'plain loop ns':>15}{'ratio':>8}{'/ none':>8}"
      f"{'processBuffers ns':>19}{'/ none':>8}{'/ frame':>9}{'allocs/frame':>14}")
names = [n for n in median if n.startswith("BM_ProcessFrame/")]
block_of = lambda n: median[n.replace("BM_ProcessFrame", "BM_ProcessBuffers")]
none_name = next(n for n in names if median[n]["label"] == "none")
none, block_none = median[none_name], block_of(none_name)
for name in sorted(names):
    r = median[name]
    plain = median[name.replace("BM_ProcessFrame", "BM_PlainLoop")]
    block = block_of(name)
    a, b = r["ns_per_frame"] * 1e9, plain["ns_per_frame"] * 1e9
    n = none["ns_per_frame"] * 1e9
    k, kn = block["ns_per_frame"] * 1e9, block_none["ns_per_frame"] * 1e9
    allocs = max(r["allocs_per_frame"], block["allocs_per_frame"])
    print(f"{r['label']:<18}{a:>17.2f}{b:>15.2f}{a / b:>8.3f}{a / n:>8.2f}{k:>19.2f}{k / kn:>8.2f}{k / a:>9.2f}{allocs:>14.0f}")
print()
print("what a swept frame adds, alone (modulation, sweep, coefficients; no filter):")
for name in sorted(n for n in median if n.startswith("BM_SweepAlone/")):
    r = median[name]
    a = r["ns_per_frame"] * 1e9
    print(f"{r['label']:<18}{a:>17.2f}{a / n:>8.2f} of none")
print()
print("one corner's coefficients over a full LFO sweep, independent corners (ns each, and over the C library):")
corners = {median[x]["label"]: median[x]["ns_per_frame"] * 1e9 for x in median if x.startswith("BM_Corner/")}
print(f"{'':<18}{'C library':>10}{'fast':>14}{'four at a time':>22}")
for order in ("first_order", "second_order"):
    library, fast, four = (corners[order + w] for w in ("_library", "_fast", "_four"))
    print(f"{order:<18}{library:>10.2f}{fast:>8.2f}{fast / library:>6.2f}{four:>16.2f}{four / library:>6.2f}")
PY
