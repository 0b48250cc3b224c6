#!/usr/bin/env bash
# The Debian package from the build as it is (scripts/package.sh --no-build),
# unpacked into a scratch root: everything where hosts and users look for it
# (the VST2 link leading to the bundle's module inside that root), the manual
# page readable by man, the tool running from the root with the plug-in
# installed beside it (also through the LV2 bundle), and lintian reporting no
# error where it is installed. Argument: the build folder.
set -euo pipefail
root=$(readlink -f "$(dirname "$0")/../..")
build=$(readlink -f "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAILED $*"; failures=$((failures + 1)); }

package=$("$root/scripts/package.sh" --no-build "$build")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$(basename "$package")" = "lumenfold_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is named $(basename "$package")"
installed=$scratch/root
dpkg -x "$package" "$installed"

[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "the package's version is not $version"
[[ "$(dpkg-deb -f "$package" Depends)" == *libc6* ]] || fail "Depends lacks libc6: $(dpkg-deb -f "$package" Depends)"

module=usr/lib/vst3/Lumenfold.vst3/Contents/x86_64-linux/Lumenfold.so
for path in "$module" usr/lib/lv2/Lumenfold.lv2/manifest.ttl usr/lib/lv2/Lumenfold.lv2/Lumenfold.ttl \
  usr/lib/lv2/Lumenfold.lv2/Lumenfold_dsp.so usr/lib/lv2/Lumenfold.lv2/Lumenfold_ui.so \
  usr/share/man/man1/lumenfold-render.1.gz usr/share/bash-completion/completions/lumenfold-render \
  usr/share/doc/lumenfold/README.md usr/share/doc/lumenfold/copyright usr/share/doc/lumenfold/changelog.gz; do
  [ -f "$installed/$path" ] || fail "no /$path"
done
[ -x "$installed/usr/bin/lumenfold-render" ] || fail "no /usr/bin/lumenfold-render"

# VST2 hosts scan /usr/lib/vst: a relative link there leads into the bundle.
link=$installed/usr/lib/vst/Lumenfold.so
if [ ! -L "$link" ]; then
  fail "/usr/lib/vst/Lumenfold.so is no link"
elif [ "$(readlink -f "$link")" != "$installed/$module" ]; then
  fail "/usr/lib/vst/Lumenfold.so leads to $(readlink -f "$link"), not the bundle's module"
fi

# The presets, where the install rules put them: every one the build made.
for preset in "$build"/presets/*.vstpreset; do
  [ -e "$preset" ] || fail "the build made no presets in $build/presets"
  [ -f "$installed/usr/share/vst3/presets/Owlbright/Lumenfold/$(basename "$preset")" ] ||
    fail "the preset $(basename "$preset") is not in /usr/share/vst3/presets/Owlbright/Lumenfold"
done

manual=$installed/usr/share/man/man1/lumenfold-render.1.gz
if ! LC_ALL=C MANWIDTH=80 man -l "$manual" 2>&1 | grep -q '^NAME'; then
  fail "man -l cannot show the manual page"
fi
bash -n "$installed/usr/share/bash-completion/completions/lumenfold-render" || fail "the completion is no bash"

# The tool from the root, finding the bundles installed beside it (the
# build's own are elsewhere).
tool=$installed/usr/bin/lumenfold-render
[ "$("$tool" --version 2>&1)" = "lumenfold-render $version" ] || fail "--version says: $("$tool" --version 2>&1)"
"$tool" --list >"$scratch/list" 2>&1 || fail "--list from the root failed: $(cat "$scratch/list")"
"$tool" -q --lv2 --demo "$scratch/lv2.wav" --seconds 0.2 >"$scratch/lv2" 2>&1 ||
  fail "--lv2 from the root failed: $(cat "$scratch/lv2")"

if command -v lintian >/dev/null; then
  if ! lintian --fail-on error "$package" >"$scratch/lintian" 2>&1; then
    fail "lintian reports errors: $(cat "$scratch/lintian")"
  fi
else
  echo "skipped lintian: not installed (scripts/setup.sh installs it)"
fi

if [ "$failures" -eq 0 ]; then echo "ok: $(basename "$package") installs where hosts and users look"; fi
[ "$failures" -eq 0 ]
