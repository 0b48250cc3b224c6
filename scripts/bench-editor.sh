#!/usr/bin/env bash
# Sets up, builds and times the editor window offscreen: opening it, a full
# repaint and the idle ticks, then prints the medians beside their targets.
# Repetitions are randomly interleaved so all share the machine's load;
# quote the medians and ratios of one run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target lumenfold_editor_bench >/dev/null

out=build/bench-editor-results.json
build/bench/lumenfold_editor_bench \
  --benchmark_filter='^BM_(EditorOpen|FullRepaint|RenderOffscreen|EditorIdleTick|FrameIdle)' \
  --benchmark_repetitions="${REPETITIONS:-15}" \
  --benchmark_min_time="${MIN_TIME:-0.2}" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null

python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
# Time targets in ms; None is shown for information only.
rows = [
    ("BM_EditorOpen", "open: parse, tree, first paint", 50.0),
    ("BM_FullRepaint/scale:1", "full repaint, scale 1", 5.0),
    ("BM_FullRepaint/scale:2", "full repaint, scale 2", None),
    ("BM_RenderOffscreen/scale:1", "renderOffscreen, scale 1", None),
    ("BM_EditorIdleTick", "editor idle tick", None),
    ("BM_FrameIdle", "frame view-idle tick", None),
]
reps = next(iter(median.values()))["repetitions"]
print(f"editor offscreen, medians of {reps} repetitions (wall time)")
print(f"{'':<32}{'median':>12}{'target':>10}{'ratio':>8}{'allocs/tick':>13}")
for name, title, target in rows:
    r = median.get(name)
    if r is None:
        print(f"{title:<32}{'missing':>12}")
        continue
    ms = r["real_time"] * to_ms[r["time_unit"]]
    shown = f"{ms:.3f} ms" if ms >= 0.01 else f"{ms * 1e6:.0f} ns"
    goal = f"{target:g} ms" if target else "-"
    ratio = f"{ms / target:.3f}" if target else "-"
    allocs = f"{r['allocs_per_tick']:.0f}" if "allocs_per_tick" in r else ""
    if allocs:
        goal, ratio = "0 allocs", "-"
    print(f"{title:<32}{shown:>12}{goal:>10}{ratio:>8}{allocs:>13}")
PY
