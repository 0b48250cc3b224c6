#!/usr/bin/env bash
# Builds the plug-in, the test modules and the test executables that hold the
# threaded host tests with gcc under ThreadSanitizer in build/tsan, and runs
# those tests: every test whose name contains "Threads", and the threaded
# host tests named before that convention. Any report fails the run. Prints
# one summary line; details only of what fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh tsan

build=build/tsan
# Only these are built: the executables that hold the threaded tests (they
# pull in the modules they load), which keeps the run short.
targets=(binding_tests vst2_tests editor_tests)
# gtest names are Suite.Test. One instance processing on a thread of its own
# while others come and go on the main thread is a threaded host test by an
# older name.
selection='*Threads*:HostRobustnessLifecycle.InstancesComeAndGoWhileAnotherProcesses'

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# gcc 12's runtime knows the address layout of at most 28 random mmap bits;
# on kernels that randomise more (vm.mmap_rnd_bits up to 32) it stops at
# start with "unexpected memory mapping". Without address randomisation the
# layout is always one it knows.
# A container that forbids switching randomisation off runs as it is.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  no_aslr=(setarch "$(uname -m)" -R)
fi

explain_mapping() {
  if grep -q 'unexpected memory mapping' "$log"; then
    echo "tsan: ThreadSanitizer cannot start with vm.mmap_rnd_bits=$(cat /proc/sys/vm/mmap_rnd_bits) and" \
      "setarch -R is not allowed here; as root: sysctl vm.mmap_rnd_bits=28" >&2
  fi
}

run_quietly() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    explain_mapping
    echo "tsan: failed: $*" >&2
    exit 1
  fi
}

# Stop at the first report, with the stacks of both locks of an inversion;
# the exit code fails the test even when the report comes after it passed.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:exitcode=66:suppressions=$PWD/tests/tsan.supp"

run_quietly cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMENFOLD_TSAN=ON -DLUMENFOLD_BUILD_BENCH=OFF -DLUMENFOLD_TEST_PER_EXECUTABLE=ON
run_quietly cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
echo "tsan: configured and built in $SECONDS s"

# The selected tests' full names (Prefix/Suite.Test/Case), from the
# executables' own lists.
listed=""
for target in "${targets[@]}"; do
  binary=$(find "$build/tests" -name "$target" -type f -perm -u+x | head -n 1)
  run_quietly "${no_aslr[@]}" "$binary" --gtest_list_tests --gtest_filter="$selection"
  listed+=$(awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' "$log")$'\n'
done

# A threaded suite in an executable not built here would silently not run.
declared=$(grep -rhoE --include='*.cpp' --include='*.h' '^\s*(TYPED_)?TEST(_F|_P)?\(\s*\w*Threads\w*' tests |
  sed -E 's/.*\(\s*//' | sort -u)
missing=()
for suite in $declared; do
  grep -qE "(^|/)$suite(/[^.]*)?\." <<<"$listed" || missing+=("$suite")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "tsan: ${missing[*]} not in ${targets[*]}; add their executable to targets in $0" >&2
  exit 1
fi

# One ctest entry per executable, each running its selected tests in one
# process; gtest's lines in the output name a failing test. A hang under the
# runtime's locks would otherwise hold the machine.
entries="^($(IFS='|'; echo "${targets[*]}"))\$"
if ! GTEST_FILTER=$selection "${no_aslr[@]}" ctest --test-dir "$build" -R "$entries" --no-tests=error \
  --output-on-failure --timeout 1200 -j"$(nproc)" >"$log" 2>&1; then
  grep -vE '^ *Start +[0-9]+: |Passed +[0-9.]+ sec$|^\[ +(RUN|OK) +\]|^Internal ctest' "$log" >&2
  explain_mapping
  echo "tsan: threaded tests failed" >&2
  exit 1
fi
count=$(grep -c . <<<"$listed")
echo "tsan: $count threaded tests in ${targets[*]} passed under ThreadSanitizer, no reports"
