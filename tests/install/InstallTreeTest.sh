#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks the tree a desktop
# sees: the files in their places, the desktop entry and the AppStream
# metadata passing their validators. Then it moves the build tree away, so
# nothing can come from there, and records a tone with the installed program:
# the private sound server's sink plays it, the record hot key starts and the
# stop hot key ends the recording, and ffprobe judges the file.
# Usage (on a virtual X display, PULSE_SERVER set):
#   InstallTreeTest.sh BUILD_DIR VERSION APPSTREAM_ID
set -euo pipefail
build=${1:?build directory}
version=${2:?version}
appstream_id=${3:?AppStream id}
source "$(dirname "$0")/DesktopTestSupport.sh"
[[ -n "${PULSE_SERVER:-}" ]] || fail "PULSE_SERVER is not set; run the tests with scripts/test.sh"
[[ -n "${DISPLAY:-}" ]] || fail "no X display; run under scripts/xvfb-private.sh"

work=$(mktemp -d /tmp/vorel-install.XXXXXX)
moved=""
player=""
cleanup() {
  # The build tree comes back first, whatever else fails.
  if [[ -n "$moved" ]]; then mv "$moved" "$build" || echo "could not move $moved back to $build" >&2; fi
  stop_program || true
  if [[ -n "$player" ]]; then kill "$player" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
cd "$work"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >install.log || fail "cmake --install failed: $(cat install.log)"

# The tree.
desktop=$prefix/share/applications/vorel-recorder.desktop
metainfo=$prefix/share/metainfo/$appstream_id.metainfo.xml
skin=$prefix/share/vorel-recorder/ro3zav.skn
for f in "$prefix/bin/vorel-recorder" "$skin" "$desktop" "$metainfo" \
  "$prefix/share/icons/hicolor/scalable/apps/vorel-recorder.svg" "$prefix/share/doc/vorel-recorder/copyright"; do
  [[ -f "$f" ]] || fail "not installed: ${f#"$prefix"/}"
done
[[ -x "$prefix/bin/vorel-recorder" ]] || fail "the program is not executable"
[[ ! -e "$prefix/bin/ro3zav.skn" ]] || fail "the skin is still installed beside the program in bin/"

# The desktop entry and the metadata, and what they name being there.
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metadata"
grep -qx 'Exec=vorel-recorder %F' "$desktop" || fail "Exec does not start the installed program with the files opened"
# What a file manager opens with the program, the metadata says it handles.
declared=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
[[ "$declared" == *audio/mpeg* ]] || fail "the desktop entry declares no audio types: $declared"
provided=$(sed -n 's|.*<mediatype>\(.*\)</mediatype>.*|\1|p' "$metainfo" | sort)
[[ "$declared" == "$provided" ]] || fail "the desktop entry's types ($declared) are not the metadata's ($provided)"
grep -qx 'Icon=vorel-recorder' "$desktop" || fail "Icon does not name the installed icon"
grep -qx 'Categories=AudioVideo;Audio;Recorder;' "$desktop" || fail "unexpected Categories"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not version $version"
grep -q '<launchable type="desktop-id">vorel-recorder.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch the desktop entry"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "wrong project licence"
rsvg-convert -w 48 -h 48 "$prefix/share/icons/hicolor/scalable/apps/vorel-recorder.svg" -o icon.png ||
  fail "the icon is not an SVG drawing a desktop can render"

# From here on the build tree is gone.
mv "$build" "$build.moved-away"
moved="$build.moved-away"

# A tone in the sink whose monitor the program records by default; a
# low-latency player keeps the null sink rendering in real time.
ffmpeg -v error -f lavfi -i "sine=frequency=1000:duration=30" -ac 2 -ar 44100 tone.wav
paplay --device=vsink --latency-msec=20 tone.wav &
player=$!
sleep 2.5

config=$work/config
mkdir -p "$config/vorel-recorder" "$work/out"
printf '[output]\nformat=0\ndir=%s\n' "$work/out" >"$config/vorel-recorder/troviRecord.ini"
start_program "$prefix/bin/vorel-recorder" "$config"
check_skinned_main_window "$skin" vorel-recorder
xdotool windowfocus --sync "$program_window"
xdotool key --window "$program_window" F7
sleep 2
xdotool key --window "$program_window" F10

file=""
for _ in $(seq 1 50); do
  file=$(find "$work/out" -name '*.mp3')
  [[ -n "$file" ]] && ffprobe -v error "$file" && break
  sleep 0.1
done
[[ -n "$file" ]] || fail "no recording in the output folder: $(ls -la "$work/out")"
stop_program

probe=$(ffprobe -v error -show_entries stream=codec_name,sample_rate,channels:format=duration \
  -of default=noprint_wrappers=1 "$file")
echo "$probe"
grep -qx 'codec_name=mp3' <<<"$probe" || fail "not an MP3 file"
grep -qx 'channels=2' <<<"$probe" || fail "not stereo"
duration=$(sed -n 's/^duration=//p' <<<"$probe")
awk -v d="$duration" 'BEGIN { exit !(d > 1.2 && d < 3.5) }' ||
  fail "the recording lasts $duration s, not about the 2 s between the hot keys"

# Loud, and loud at the tone: filtering 1 kHz out leaves next to nothing.
level() { ffmpeg -v info -i "$file" -af "$1volumedetect" -f null - 2>&1 | sed -n 's/.*mean_volume: \([-0-9.]*\) dB/\1/p'; }
whole=$(level "")
without_tone=$(level "bandreject=f=1000:width_type=q:w=0.7,bandreject=f=1000:width_type=q:w=0.7,")
echo "mean level $whole dB, without the tone $without_tone dB"
awk -v w="$whole" -v r="$without_tone" 'BEGIN { exit !(w > -35 && w - r > 20) }' ||
  fail "the recording does not hold the tone (mean $whole dB, $without_tone dB without it)"
echo "PASS"
