#!/usr/bin/env bash
# The layers depend one way: binding -> editor -> controls -> gui, and
# binding -> effect -> dsp, framework. No source includes from a folder above its own,
# and no library's CMake file links a library of a folder above its own, so
# two libraries never link each other.
set -euo pipefail
root=$(readlink -f "$(dirname "$0")/../..")

# The folders each folder may use besides its own.
declare -A allowed=(
  [framework]=""
  [dsp]=""
  [effect]="dsp framework"
  [gui]=""
  [controls]="gui"
  [editor]="controls gui"
  [binding]="editor controls gui effect framework"
)
folderOfLibrary() { # lumenfold_<name>[_suffix] -> its folder, or nothing for the SDK and helpers
  case $1 in
    lumenfold_create_effect | lumenfold_effect) echo effect ;;
    lumenfold_binding*) echo binding ;;
    lumenfold_framework | lumenfold_dsp | lumenfold_gui | lumenfold_controls | lumenfold_editor) echo "${1#lumenfold_}" ;;
  esac
}
permitted() { # folder, used folder
  [ "$1" = "$2" ] && return 0
  local other
  for other in ${allowed[$1]}; do [ "$other" = "$2" ] && return 0; done
  return 1
}

failures=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file _ used; do
    if ! permitted "$folder" "$used"; then
      echo "FAILED ${file#"$root"/} includes from $used/"
      failures=$((failures + 1))
    fi
  done < <(grep -rnoE '#include "(framework|dsp|effect|gui|controls|editor|binding)/' "$root/$folder" \
    --include='*.cpp' --include='*.h' | sed -E 's|#include "([a-z]+)/$|\1|')
  for library in $(grep -hoE 'lumenfold_[a-z_0-9]+' "$root/$folder/CMakeLists.txt" | sort -u); do
    used=$(folderOfLibrary "$library")
    if [ -n "$used" ] && ! permitted "$folder" "$used"; then
      echo "FAILED $folder/CMakeLists.txt links $library"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] && echo "ok: every layer uses only those below it"
exit "$failures"
