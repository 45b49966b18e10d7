#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack, checks its control fields (name, the
# project's version, a dependency on the package of every library the
# program links) and its files, has lintian judge it (no error, no warning),
# unpacks it with dpkg-deb into a temporary folder and runs the unpacked
# program until its skinned window shows.
# Usage (on a virtual X display): PackageTest.sh BUILD_DIR VERSION
set -euo pipefail
build=${1:?build directory}
version=${2:?version}
source "$(dirname "$0")/DesktopTestSupport.sh"
[[ -n "${DISPLAY:-}" ]] || fail "no X display; run under scripts/xvfb-private.sh"
need_tools lintian

work=$(mktemp -d /tmp/vorel-package.XXXXXX)
cleanup() {
  stop_program || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
cd "$work"

# Under a group-writable umask, as many desktops set, which must not reach
# the permissions in the package.
(umask 0002 && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >cpack.log 2>&1) ||
  fail "cpack failed: $(cat cpack.log)"
deb=$work/package/vorel-recorder_${version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || fail "no $(basename "$deb"): $(ls "$work/package")"

dpkg-deb -f "$deb" Package Version Depends
[[ "$(dpkg-deb -f "$deb" Package)" == vorel-recorder ]] || fail "wrong package name"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "the package version is not $version"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/vorel-recorder
doc=$work/root/usr/share/doc/vorel-recorder
manual=$work/root/usr/share/man/man1/vorel-recorder.1.gz
for f in "$program" usr/share/vorel-recorder/ro3zav.skn usr/share/applications/vorel-recorder.desktop \
  usr/share/icons/hicolor/scalable/apps/vorel-recorder.svg "$doc/copyright" "$doc/changelog.gz" "$manual"; do
  [[ -f "$work/root/${f#"$work/root/"}" ]] || fail "not in the package: $f"
done
[[ -n "$(find "$work/root/usr/share/metainfo" -name '*.metainfo.xml')" ]] || fail "no AppStream metadata in the package"
grep -q '^License: GPL-3+' "$doc/copyright" || fail "the copyright file names no licence"

# The changelog's newest entry is this version; the manual page says what
# the program does, where its settings and skin are, and that it takes no
# options.
[[ "$(zcat "$doc/changelog.gz" | head -n 1)" == "vorel-recorder ($version) "* ]] ||
  fail "the changelog's newest entry is not version $version: $(zcat "$doc/changelog.gz" | head -n 1)"
page=$(MANWIDTH=200 man -l "$manual" 2>&1) || fail "man cannot show the manual page: $page"
for text in "vorel-recorder - record sound to MP3, WAV, WMA, OGG or RAW files" \
  '$XDG_CONFIG_HOME/vorel-recorder/troviRecord.ini' ro3zav.skn /usr/share/vorel-recorder/ro3zav.skn \
  "vorel-recorder takes no options."; do
  grep -qF -- "$text" <<<"$page" || fail "the manual page does not say \"$text\": $page"
done

# Lintian, Debian's package checker, finds no error and no warning.
lintian --fail-on error,warning "$deb" >lintian.log 2>&1 || lintian_failed=1
grep -v '^running with root privileges' lintian.log || true
if [[ -n "${lintian_failed:-}" ]] || grep -qE '^[EW]: ' lintian.log; then
  fail "lintian reports errors or warnings (above)"
fi

# Every library the program links must come from a package it depends on,
# directly or through the package the library's shlibs entry names (TagLib's
# libtag1v5 depends on libtag1v5-vanilla, which holds the library).
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(sed 's/ *([^)]*)//g; s/ *| */\n/g; s/, */\n/g' <<<"$depends")
provided_by_depends() {
  local p
  grep -qx "$1" <<<"$depended" && return 0
  for p in $depended; do
    [[ "$(dpkg-query -W -f='${Depends}' "$p" 2>/dev/null)" =~ (^|, )$1( |,|$) ]] && return 0
  done
  return 1
}
libraries=$(ldconfig -p)
for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(awk -v l="$library" '$1 == l { print $NF; exit }' <<<"$libraries")
  [[ -n "$path" ]] || fail "$library is not installed here"
  # dpkg knows a library by the path its package ships, /lib or /usr/lib.
  owner=$( (dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || true) | head -n 1 | cut -d: -f1)
  [[ -n "$owner" ]] || fail "no package owns $path"
  provided_by_depends "$owner" || fail "$library comes from $owner, which Depends lacks"
done

# The unpacked program, started where nothing else of it is, shows its skin.
mkdir -p "$work/config"
start_program "$program" "$work/config"
check_skinned_main_window "$work/root/usr/share/vorel-recorder/ro3zav.skn" vorel-recorder
stop_program
echo "PASS"
