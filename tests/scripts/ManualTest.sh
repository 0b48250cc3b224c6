#!/usr/bin/env bash
# lumenfold-render's manual page says what its --help says: the same options,
# each with the same argument, help lines and examples (compared as rendered
# by man, whitespace aside), and the commands under EXAMPLES run, in order,
# in an empty folder (the demo ones for half a second), each with status 0.
# Arguments: the tool, its manual page (roff).
set -euo pipefail
tool=$(readlink -f "$1")
page=$(readlink -f "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAILED $*"; failures=$((failures + 1)); }

# ASCII, one line per paragraph, so a help text is one run of words.
rendered=$(LC_ALL=C MANWIDTH=1000 man --warnings -l "$page" 2>"$scratch/warnings")
if [ -s "$scratch/warnings" ]; then
  fail "man warns about the page: $(cat "$scratch/warnings")"
fi

# One line per option: name, argument, help and examples, whitespace collapsed.
# In --help an option's line starts with two spaces and a dash (its help and
# examples are indented further); in the page, a tag under OPTIONS starts
# with seven spaces and a dash, a short name before the long one.
help_entries=$("$tool" --help | awk '
  /^  -/ { if (entry != "") print entry; entry = $0; next }
  /^$/ { if (entry != "") print entry; entry = ""; next }
  entry != "" { entry = entry " " $0 }
  END { if (entry != "") print entry }' | tr -s ' \t' ' ' | sed 's/^ //; s/ $//')
page_entries=$(awk '
  /^[A-Z]/ { section = $0; next }
  section != "OPTIONS" { next }
  /^       -/ { if (entry != "") print entry; entry = $0; next }
  entry != "" { entry = entry " " $0 }
  END { if (entry != "") print entry }' <<<"$rendered" | tr -s ' \t' ' ' | sed 's/^ //; s/ $//; s/^-[a-zA-Z], //')

while IFS= read -r entry; do
  grep -qxF -- "$entry" <<<"$page_entries" || fail "the page lacks, or says otherwise: $entry"
done <<<"$help_entries"
while IFS= read -r entry; do
  grep -qxF -- "$entry" <<<"$help_entries" || fail "--help lacks, or says otherwise: $entry"
done <<<"$page_entries"
[ -n "$help_entries" ] || fail "no options read from --help"

# The commands: the lines indented past the descriptions under EXAMPLES.
mapfile -t commands < <(awk '/^[A-Z]/ { section = $0; next }
  section == "EXAMPLES" && /^              [^ ]/ { sub(/^ +/, ""); print }' <<<"$rendered")
[ ${#commands[@]} -gt 0 ] || fail "no commands under EXAMPLES"
for command in "${commands[@]}"; do
  run=$command
  [[ $run == *--demo* ]] && run="$run --seconds 0.5"
  if ! (cd "$scratch" && PATH="$(dirname "$tool"):$PATH" bash -c "$run") >"$scratch/log" 2>&1; then
    fail "the example \`$command\` failed: $(cat "$scratch/log")"
  fi
done

if [ "$failures" -eq 0 ]; then
  echo "ok: the page's options are --help's, and its ${#commands[@]} example commands run"
fi
[ "$failures" -eq 0 ]
