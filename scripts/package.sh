#!/usr/bin/env bash
# Builds the Debian package build/lumenfold_<version>_<architecture>.deb from
# the build: what `cmake --install` installs under /usr (the VST3 bundle, the
# VST2 link, the LV2 bundle, lumenfold-render with its manual page and bash
# completion, the presets), stripped and with Debian's documentation files,
# its Depends worked out by dpkg-shlibdeps from every ELF file in it.
# Usage: scripts/package.sh [--no-build] [BUILD_DIR]; --no-build packages the
# build as it is (the tests' way), otherwise the packaged targets are brought
# up to date first. Prints the package's path; details only of what fails.
set -euo pipefail
root=$(readlink -f "$(dirname "$0")/..")

build_first=1
if [ "${1:-}" = --no-build ]; then
  build_first=0
  shift
fi
build=$(readlink -f "${1:-$root/build}")

log=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$log" "$work"' EXIT
run_quietly() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "package: failed: $*" >&2
    exit 1
  fi
}

if [ "$build_first" = 1 ]; then
  "$root/scripts/setup.sh" package
  run_quietly cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
  # What the install rules install.
  run_quietly cmake --build "$build" -j"$(nproc)" --target Lumenfold LumenfoldLv2 lumenfold-render lumenfold_presets
fi
[ -f "$build/CMakeCache.txt" ] || { echo "package: $build is no build folder" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
changelog=$root/packaging/debian/changelog
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
if [ "$changelog_version" != "$version" ]; then
  echo "package: packaging/debian/changelog's top entry is $changelog_version, the project $version" >&2
  exit 1
fi
architecture=$(dpkg --print-architecture)
# Every file dated as the changelog's entry, so the same build makes the same package.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
export SOURCE_DATE_EPOCH

umask 022
stage=$work/lumenfold
run_quietly env DESTDIR="$stage" cmake --install "$build" --prefix /usr

doc=$stage/usr/share/doc/lumenfold
mkdir -p "$doc"
cp "$root/README.md" "$doc/"
cp "$root/packaging/debian/copyright" "$doc/copyright"
gzip -9n <"$changelog" >"$doc/changelog.gz"
find "$stage/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +

# As Debian's helpers leave them: no symbols beyond those a host links by,
# no write bits for others, modules not executable.
elf_files=()
while IFS= read -r -d '' file; do
  if [ "$(head -c 4 "$file" | tr -d '\0')" = $'\x7fELF' ]; then
    elf_files+=("$file")
    if [[ $file == *.so ]]; then
      strip --remove-section=.comment --remove-section=.note --strip-unneeded "$file"
      chmod 644 "$file"
    else
      strip --remove-section=.comment --remove-section=.note "$file"
    fi
  fi
done < <(find "$stage" -type f -print0)
chmod -R go-w "$stage"

# dpkg-shlibdeps reads the package's name from a debian/control of its own.
mkdir -p "$work/debian"
printf 'Source: lumenfold\n\nPackage: lumenfold\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "${elf_files[@]/#/-e}" 2>"$log") || {
  cat "$log" >&2
  echo "package: dpkg-shlibdeps failed" >&2
  exit 1
}
depends=${depends#shlibs:Depends=}

mkdir -p "$stage/DEBIAN"
size=$(du -sk --apparent-size "$stage/usr" | cut -f1)
sed -e '/^#/d' -e "s/@VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" \
  -e "s/@INSTALLED_SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  "$root/packaging/debian/control.in" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -newermt "@$SOURCE_DATE_EPOCH" -print0 | xargs -0r touch -h -d "@$SOURCE_DATE_EPOCH"

package=$build/lumenfold_${version}_$architecture.deb
run_quietly dpkg-deb --root-owner-group -Zxz --build "$stage" "$package"
echo "$package"
