#!/usr/bin/env bash
# The set-up and the demo as an ordinary user meets them on a machine without
# sudo. With every package present, set-up needs no root and never calls
# sudo; with one missing it goes through sudo, or, without sudo, names the
# package and asks for root. The demo then says each step and renders. The
# system's tools are stand-ins, so nothing is installed or built.
set -euo pipefail
root=$(readlink -f "$(dirname "$0")/../..")
setup=$root/scripts/setup.sh
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in bash grep readlink mktemp cat rm dirname mkdir nproc; do ln -s "$(command -v "$tool")" "$stubs/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$stubs/id"
# Every package installed but the one named in MISSING.
printf '#!/bin/sh\nfor last; do :; done\n[ "$last" = "$MISSING" ] || printf "install ok installed"\n' >"$stubs/dpkg-query"
printf '#!/bin/sh\nexit 0\n' >"$stubs/cmake" # the build is there already
chmod +x "$stubs/id" "$stubs/dpkg-query" "$stubs/cmake"

failures=0
check() { # name, expected status, expected text ("" for none), sudo expected (yes/no), MISSING, with sudo (yes/no)
  local name=$1 status=$2 text=$3 sudoCalled=$4
  rm -f "$stubs/sudo" "$stubs/sudo-called"
  if [ "$6" = yes ]; then
    printf '#!/bin/sh\necho "$@" >"%s/sudo-called"\n' "$stubs" >"$stubs/sudo"
    chmod +x "$stubs/sudo"
  fi
  local output got
  output=$(MISSING=$5 PATH=$stubs "$BASH" "$setup" 2>&1) && got=0 || got=$?
  local called=no
  [ -e "$stubs/sudo-called" ] && called=yes
  if [ "$got" != "$status" ] || [ "$called" != "$sudoCalled" ] ||
    { [ -z "$text" ] && [ -n "$output" ]; } || { [ -n "$text" ] && [[ "$output" != *"$text"* ]]; }; then
    echo "FAILED $name: status $got, sudo called: $called, said: $output"
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

check "nothing missing: silent, no root, no sudo" 0 "" no "" yes
check "one missing, sudo here: goes through sudo" 0 "1 package missing, installing through sudo" yes caps yes
check "one missing, no sudo: names it, asks for root" 1 "missing packages: caps" no caps no
# The LV2 bundle's build, its test host and the tools its tests run.
for package in lv2-dev liblilv-dev lilv-utils libsuil-dev jalv; do
  check "$package is installed by set-up" 1 "missing packages: $package" no "$package" no
done
# What the package's script and its test use.
for package in dpkg-dev lintian man-db; do
  check "$package is installed by set-up" 1 "missing packages: $package" no "$package" no
done
# The demo, everything installed, no sudo on the machine.
if [ -x "$root/build/lumenfold-render" ]; then
  rm -f "$stubs/sudo"
  output=$(cd "$root" && MISSING="" PATH=$stubs "$BASH" scripts/demo.sh --seconds 0.5 2>&1) && got=0 || got=$?
  expected=("demo: checking packages" "demo: configuring the build" "demo: building the plug-in and the tool"
    "demo: rendering" "sound: build/demo/lumenfold-demo.wav")
  missingText=""
  for text in "${expected[@]}"; do [[ "$output" == *"$text"* ]] || missingText=$text; done
  if [ "$got" != 0 ] || [ -n "$missingText" ]; then
    echo "FAILED demo as an ordinary user: status $got, missing \"$missingText\", said: $output"
    failures=$((failures + 1))
  else
    echo "ok demo as an ordinary user"
  fi
else
  echo "skipped the demo: build/lumenfold-render is not built"
fi
[ "$failures" -eq 0 ]
