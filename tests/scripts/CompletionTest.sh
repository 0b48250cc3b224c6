#!/usr/bin/env bash
# lumenfold-render's bash completion, sourced and called as bash calls it
# (COMP_WORDS cut at spaces and at '=', as bash cuts them), against the built
# tool first on PATH: option names, parameter titles and list items, preset
# names (from a stand-in tool that lists two presets whose names share a
# word) and file names by what each option takes.
# Arguments: the tool, the completion file.
set -uo pipefail
tool=$(readlink -f "$1")
completion=$(readlink -f "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PATH=$(dirname "$tool"):$PATH
# shellcheck source=/dev/null
source "$completion"

cd "$scratch" || exit 1
mkdir e.vst3 sub
touch a.wav b.FLAC c.png d.txt sweep.txt "my song.wav"
# The stand-in: --help's row for --preset and two presets, as the tool prints them.
cat >stand-in <<'STANDIN'
#!/bin/sh
case $1 in
  --help) printf '  --preset NAME            start from a factory preset\n' ;;
  --list-presets) printf 'Slow Drift  a slow sweep\nSlow Dance   two  spaces\nDeep  a deep notch\n' ;;
esac
STANDIN
chmod +x stand-in

failures=0
check() { # name, expected (sorted, '|' between), the words; the cursor in the last
  local name=$1 expected=$2 got
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _lumenfold_render
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
  # "*" before the expected text: it is among the candidates.
  if [ "$got" = "$expected" ] || { [[ $expected == '*'* ]] && [[ "|$got|" == *"|${expected#\*}|"* ]]; }; then
    echo "ok $name"
  else
    echo "FAILED $name: expected \"$expected\", got \"$got\""
    failures=$((failures + 1))
  fi
}

audio='a.wav|b.FLAC|e.vst3|my song.wav|sub'
# name                                   expected                        words as bash cuts them
check "options by prefix"                "--state-in|--state-out"        lumenfold-render --st
check "an option whole"                  "--editor-snapshot"             lumenfold-render --set Depth = 80 --ed
check "titles after --set"               "Mod\\ Source="                 lumenfold-render --set Mo
check "titles with a slash"              "Dry/Wet="                      lumenfold-render --set Dr
check "titles from the --plugin given"   ""                              lumenfold-render --plugin nowhere.vst3 --set Mo
check "titles after --automate"          "Frequency="                    lumenfold-render --automate Fre
check "titles, typed with an escape"     "Mod\\ Source="                 lumenfold-render --set 'Mod\ '
check "titles in an open quote"          "Mod Source="                   lumenfold-render --set '"Mod'
check "items after NAME="                "saw|sine|square"               lumenfold-render --set Waveform = s
check "items, the title escaped"         "LFO"                           lumenfold-render --set 'Mod\ Source' = L
check "items in an open quote"           "Mod Source=LFO"                lumenfold-render --set '"Mod Source=L'
check "items in quotes closed already"   '"Mod Source=LFO"|"Mod Source=NONE"|"Mod Source=SELF"' \
                                                                         lumenfold-render --set '"Mod Source="'
check "items of a two-item list"         "FIRST|SECOND"                  lumenfold-render --set ORDER =
check "no items for a number"            ""                              lumenfold-render --set Rate = ''
check "presets by prefix"                "Slow\\ Dance|Slow\\ Drift"     ./stand-in --preset Sl
check "presets, typed with an escape"    "Slow\\ Drift"                  ./stand-in --preset 'Slow\ Dr'
check "pictures after --spectrogram"     "c.png|e.vst3|sub"              lumenfold-render --spectrogram ''
check "pictures after --editor-snapshot" "c.png"                         lumenfold-render --editor-snapshot c
check "bundles after --plugin"           "e.vst3|sub"                    lumenfold-render --plugin ''
check "any file after --state-in"        "a.wav|b.FLAC|c.png|d.txt|e.vst3|my song.wav|stand-in|sub|sweep.txt" \
                                                                         lumenfold-render --state-in ''
check "any file after --state-out"       "d.txt"                         lumenfold-render --state-out d
check "a file after --automate NAME="    "sweep.txt"                     lumenfold-render --automate Frequency = sw
check "audio files as operands"          "$audio"                        lumenfold-render --set Rate = 2 ''
check "audio files after --demo"         "$audio"                        lumenfold-render --demo ''
check "operands only after --"           ""                              lumenfold-render -- --st
check "nothing after --block"            ""                              lumenfold-render --block ''
# The built tool's own presets, once it has them: each name it lists completes.
if "$tool" --help | grep -q '^  --preset '; then
  while IFS= read -r preset; do
    preset=${preset%%  *}
    printf -v escaped '%q' "$preset"
    check "the tool's preset $preset" "*$escaped" lumenfold-render --preset "$escaped"
  done < <("$tool" --list-presets)
fi
[ "$failures" -eq 0 ]
