#!/usr/bin/env bash
# Builds everything with clang under AddressSanitizer, LeakSanitizer and
# UBSan in build/sanitize, runs every test there, then fuzzes the plug-in
# module's state and text input, the editor description reader and the
# editor's view and sub-controller factories, all at once, each for
# FUZZ_SECONDS (default 60). Any finding fails the run. Prints the test
# summary and the fuzz summaries; details only of what fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/sanitize
fuzz_seconds=${FUZZ_SECONDS:-60}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

run_quietly() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "sanitize: failed: $*" >&2
    exit 1
  fi
}

# -O1, the level the sanitizers' makers advise: reports stay close to the
# source, and the build takes a good part less than at -O2.
run_quietly cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
  -DLUMENFOLD_SANITIZE=ON -DLUMENFOLD_FUZZ=ON -DLUMENFOLD_BUILD_BENCH=OFF -DLUMENFOLD_TEST_PER_EXECUTABLE=ON
run_quietly cmake --build "$build" -j"$(nproc)"
echo "sanitize: configured and built in $SECONDS s"

# fontconfig (under the render tool's picture output) keeps its caches until
# the process ends; that is its own business, not a leak of ours.
suppressions=$PWD/$build/lsan.supp
echo 'leak:libfontconfig.so' >"$suppressions"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=report_objects=1:suppressions=$suppressions

# One entry per test executable: gtest's own lines in the output name each
# test that failed.
if ! ctest --test-dir "$build" -j"$(nproc)" --output-on-failure >"$log" 2>&1; then
  grep -vE '^ *Start +[0-9]+: |Passed +[0-9.]+ sec$|^\[ +(RUN|OK) +\]' "$log" >&2
  echo "sanitize: tests failed" >&2
  exit 1
fi
sed -n '/tests passed/,$p' "$log"

# Each fuzz target gets FUZZ_SECONDS, all at once, side by side on the
# cores; new inputs go to the build's own corpus, and the seeds in the tree
# stay as they are.
fuzz() {
  local name=$1 seeds=$2 max_len=$3
  shift 3
  local corpus=$build/fuzz/$name-corpus artifacts=$build/fuzz/$name-findings
  mkdir -p "$corpus" "$artifacts"
  "$build/tests/fuzz/$name" -max_total_time="$fuzz_seconds" -max_len="$max_len" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds" >"$(fuzz_log "$name")" 2>&1
}
fuzz_log() { echo "$build/fuzz/$1-last-run.log"; }

summarise() {
  awk -v seconds="$fuzz_seconds" -v name="$1" '
    /^stat::number_of_executed_units:/ { runs = $2 }
    /^stat::average_exec_per_sec:/ { rate = $2 }
    /^stat::new_units_added:/ { added = $2 }
    END { printf "fuzz %s: %d executions in %d s (%d/s), %d new inputs, no findings\n", name, runs, seconds, rate, added }
  ' "$(fuzz_log "$1")"
}

mkdir -p "$build/fuzz"
declare -A running
fuzz state_and_text_fuzzer tests/fuzz/corpus 512 &
running[state_and_text_fuzzer]=$!
fuzz description_fuzzer tests/fuzz/description-corpus 4096 -dict=tests/fuzz/description.dict &
running[description_fuzzer]=$!
fuzz factory_fuzzer tests/fuzz/factory-corpus 1024 &
running[factory_fuzzer]=$!

failed=()
for name in state_and_text_fuzzer description_fuzzer factory_fuzzer; do
  if wait "${running[$name]}"; then
    summarise "$name"
  else
    failed+=("$name")
  fi
done
for name in "${failed[@]}"; do
  tail -n 100 "$(fuzz_log "$name")"
  echo "sanitize: fuzzing $name found a failure; the input is in $build/fuzz/$name-findings," \
    "the whole log in $(fuzz_log "$name")" >&2
done
if [ ${#failed[@]} -gt 0 ]; then
  exit 1
fi
