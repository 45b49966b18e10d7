#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program killed between markers, on a virtual X display with real
# key presses (xdotool through XTEST) and the private sound server's sink
# playing a tone: F7 starts a WAV recording, F6 marks it twice, and the
# program dies (SIGKILL) before any stop. The CUE sheet beside the file
# still holds both markers (cuetools reads them), and the WAV file still
# decodes (ffprobe), holding the sound up to about the kill.
# Usage (on a virtual X display, PULSE_SERVER set): MarkersKilledEndToEndTest.sh PROGRAM
set -euo pipefail
program=${1:?program}
source "$(dirname "$0")/../install/DesktopTestSupport.sh"
[[ -n "${PULSE_SERVER:-}" ]] || fail "PULSE_SERVER is not set; run the tests with scripts/test.sh"
[[ -n "${DISPLAY:-}" ]] || fail "no X display; run under scripts/xvfb-private.sh"
need_tools xdotool ffmpeg ffprobe paplay cuebreakpoints

work=$(mktemp -d /tmp/vorel-markers.XXXXXX)
player=""
cleanup() { clean_up_run $? "$work" "$player"; }
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

play_tone "$work" 60
sleep 2.5
start_wav_recorder "$program" "$work"
xdotool windowfocus --sync "$program_window"

recording() { find "$out" -name '*.wav' | head -n 1; }
has_recording() { [[ -n "$(recording)" ]]; }
xdotool key F7
wait_until 5 "F7 started a recording" has_recording
file=$(recording)
sheet="${file%.wav}.cue"
sleep 1
xdotool key F6
sleep 1
xdotool key F6
markers() { [[ "$(cuebreakpoints "$sheet" 2>/dev/null | wc -l)" == 2 ]]; }
wait_until 5 "the sheet held two markers" markers
sleep 0.7
kill -9 "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

echo "sheet after the kill:"
cat "$sheet"
breaks=$(cuebreakpoints "$sheet")
echo "cuebreakpoints: $(tr '\n' ' ' <<<"$breaks")"
seconds_of() { awk -F'[:.]' '{ print $1 * 60 + $2 + $3 / 75 }' <<<"$1"; }
first=$(seconds_of "$(sed -n 1p <<<"$breaks")")
second=$(seconds_of "$(sed -n 2p <<<"$breaks")")
# The presses were a second apart; each marker within a 300 ms block.
awk -v a="$first" -v b="$second" 'BEGIN { d = b - a; exit !(a > 0.5 && a < 2.5 && d > 0.6 && d < 1.4) }' ||
  fail "the markers at $first and $second s are not a second apart after about a second"
grep -q "^FILE \"$(basename "$file")\" WAVE$" "$sheet" || fail "the sheet does not name $(basename "$file")"

probe=$(ffprobe -v error -show_entries stream=codec_name:format=duration -of default=noprint_wrappers=1 "$file")
echo "$probe"
grep -qx 'codec_name=pcm_s16le' <<<"$probe" || fail "the killed recording is not a readable WAV file"
duration=$(sed -n 's/^duration=//p' <<<"$probe")
awk -v d="$duration" -v b="$second" 'BEGIN { exit !(d > b && d < b + 3) }' ||
  fail "the killed recording lasts $duration s; the last marker was at $second s"
echo "PASS"
