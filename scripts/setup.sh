#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need,
# on Debian 12. Usage: scripts/setup.sh [NAME], NAME prefixing its messages.
# Silent and needs no root when all are present; otherwise it installs them
# as root, through sudo when not root. Quiet unless something fails; then the
# apt log is printed.
set -euo pipefail
name=${1:-setup}

packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev python3
  juce-modules-source fst-dev
  libsndfile1-dev libfftw3-dev libcairo2-dev
  libpango1.0-dev libexpat1-dev fonts-dejavu-core
  libxcb1-dev libxcb-util-dev libxkbcommon-dev libxkbcommon-x11-dev
  xvfb xauth libxcb-xtest0-dev
  ladspa-sdk swh-plugins caps
  lv2-dev liblilv-dev lilv-utils libsuil-dev jalv
  dpkg-dev lintian man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
count="${#missing[@]} packages"
if [ ${#missing[@]} -eq 1 ]; then
  count="1 package"
fi

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    echo "$name: $count missing, installing through sudo" >&2
    exec sudo -- "$(readlink -f "$0")" "$@"
  fi
  echo "$name: missing packages: ${missing[*]}" >&2
  echo "$name: run $(readlink -f "$0") as root to install them (there is no sudo here)" >&2
  exit 1
fi

echo "$name: installing $count (a minute or two)" >&2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
if ! { apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "$name: installing ${missing[*]} failed" >&2
  exit 1
fi
