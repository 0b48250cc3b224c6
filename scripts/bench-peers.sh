#!/usr/bin/env bash
# Sets up, builds and times Lumenfold beside two LADSPA phasers from Debian
# (swh-plugins' LFO Phaser, caps' PhaserII), then prints the medians and the
# ratios Lumenfold/peer. Repetitions are randomly interleaved so all share the
# machine's load; quote the medians and ratios of one run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target lumenfold_peer_bench lumenfold_peer_notes >/dev/null

bench=build/bench/lumenfold_peer_bench
notes_tool=build/bench/lumenfold_peer_notes
out=build/bench-peers-results.json
notes=$("$notes_tool")
"$bench" \
  --benchmark_repetitions="${REPETITIONS:-15}" \
  --benchmark_min_time="${MIN_TIME:-0.1}" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null

python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
ns = lambda r: r["ns_per_frame"] * 1e9
# Interleaving shuffles the order; print in the order the cases are declared.
ours = [median[n] for n in sorted(median) if n.startswith("BM_Lumenfold/")]
peers = [median[n] for n in sorted(median) if n.startswith("BM_Peer/")]
reps = ours[0]["repetitions"] if ours else 0
print(f"ns per stereo frame, medians of {reps} interleaved repetitions (CPU time; 48 kHz, blocks of 512)")
print("peers are mono: each figure is two instances, left and right, both counted\n")
print(f"{'peer':<26}{'ns/frame':>10}")
for p in peers:
    print(f"{p['label'] + ' x2':<26}{ns(p):>10.2f}")
print()
print("ratio = Lumenfold / peer (below 1: Lumenfold is cheaper); the peers run their")
print("LFO sweep in every row, so lfo_first_order and lfo_second_order are the like-for-like rows")
header = f"{'Lumenfold setting':<20}{'ns/frame':>10}"
for p in peers:
    header += f"{'ratio ' + p['label']:>22}"
print(header)
for r in ours:
    line = f"{r['label']:<20}{ns(r):>10.2f}"
    for p in peers:
        line += f"{ns(r) / ns(p):>22.3f}"
    print(line)
PY

cat <<EOF

Notes: what each computes per stereo frame
Lumenfold (VST3 process call, one instance, stereo):
  one biquad-form all-pass section (five multiplies, a finiteness and a
  denormal check) run on the left then the right sample, and a dry/wet mix per
  channel; first order is one pole, second order two. NONE keeps fixed
  coefficients; LFO and SELF recompute them every frame: first order a tan,
  second order a cos (its bandwidth term is kept until Resonance changes),
  from a short table and series, exactly the C library's floats. LFO: one
  interpolated read of a 1024-point sine table per frame. SELF: the corner
  follows (L + R) / 10. The module takes each block whole (its block path):
  the coefficients of up to 256 frames are worked out four at a time, then
  the section runs over them.
  No feedback path.
From the peers' LADSPA descriptors and measured ($notes_tool):
$(sed 's/^/  /' <<<"$notes")
EOF
