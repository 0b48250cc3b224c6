#!/usr/bin/env bash
# Every parameterised case prints as text of its own (its name), never as
# gtest's dump of its bytes: those bytes hold pointers and padding, so they
# differ between compilers and between runs, and say nothing in a failure.
# Arguments: the test executables; each is asked only for its list of tests.
set -euo pipefail

failures=0
for executable in "$@"; do
  name=$(basename "$executable")
  if ! listing=$("$executable" --gtest_list_tests 2>&1); then
    echo "FAILED $name could not list its tests:"
    echo "$listing"
    failures=$((failures + 1))
    continue
  fi
  # A suite's line ends in '.', its tests follow indented, each with its
  # parameter as printed after '# GetParam() = '.
  while IFS= read -r line; do
    echo "FAILED $name: $line"
    failures=$((failures + 1))
  done < <(awk '
    /^[^ ]/ { suite = $1 }
    /^  / && /-byte object </ { sub(/  *# GetParam\(\) = /, " prints its parameter as "); sub(/^  /, ""); print suite $0 }
  ' <<<"$listing")
done
if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "ok: every parameterised case in $# test executables prints as text"
