#!/usr/bin/env bash
# The README's picture of the window comes from the command printed under
# it: run that command as written (with the tool given as $1 and the output
# in a scratch folder) and the picture must come out the same, byte for byte.
# README=FILE reads the command from another copy of the README.
set -euo pipefail
root=$(readlink -f "$(dirname "$0")/../..")
tool=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The indented lines after the sentence that introduces the command, joined
# where a line ends in a backslash.
command=$(awk '/^The picture above comes from the plug-in itself/ { found = 1; next }
  found && /^    / { line = $0; sub(/^ +/, "", line); more = sub(/ *\\$/, " ", line); text = text line
                       if (!more) exit }
  END { print text }' "${README:-$root/README.md}")
[ -n "$command" ] || { echo "FAILED: no command under the README's picture"; exit 1; }
[[ "$command" == build/lumenfold-render* && "$command" == *" panel.png" ]] ||
  { echo "FAILED: unexpected command: $command"; exit 1; }
command=${command#build/lumenfold-render}
command=${command% panel.png}
eval "set -- $command"
"$tool" "$@" "$scratch/panel.png" >/dev/null
if cmp -s "$scratch/panel.png" "$root/docs/editor.png"; then
  echo "ok: the README's command draws docs/editor.png"
else
  echo "FAILED: the README's command draws another picture than docs/editor.png"
  exit 1
fi
