#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program recorded with the keyboard alone, on a virtual X display
# with real key presses (xdotool through XTEST) and the private sound
# server's sink playing a tone: Space before any Tab presses nothing; Tab
# reaches the record key, Space starts a recording whose file grows; two
# more Tabs reach the stop key, Space stops it, and ffprobe reads a whole
# WAV file.
# Usage (on a virtual X display, PULSE_SERVER set): KeyboardEndToEndTest.sh PROGRAM
set -euo pipefail
program=${1:?program}
source "$(dirname "$0")/../install/DesktopTestSupport.sh"
[[ -n "${PULSE_SERVER:-}" ]] || fail "PULSE_SERVER is not set; run the tests with scripts/test.sh"
[[ -n "${DISPLAY:-}" ]] || fail "no X display; run under scripts/xvfb-private.sh"
need_tools xdotool ffmpeg ffprobe paplay

work=$(mktemp -d /tmp/vorel-keyboard.XXXXXX)
player=""
cleanup() { clean_up_run $? "$work" "$player"; }
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

play_tone "$work" 60
sleep 2.5
start_wav_recorder "$program" "$work"
xdotool windowfocus --sync "$program_window"

recording() { find "$out" -name '*.wav' | head -n 1; }
size_of() { stat -c %s "$1"; }

# Nothing has the keyboard's focus yet: Space is no command.
xdotool key space
sleep 1.5
[[ -z "$(recording)" ]] || fail "Space started a recording before any key had the focus"

xdotool key Tab space
file=""
for _ in $(seq 1 50); do
  file=$(recording)
  [[ -n "$file" ]] && break
  sleep 0.1
done
[[ -n "$file" ]] || fail "Tab and Space made no recording: $(ls -la "$out"; cat "$config/program.log")"
first=$(size_of "$file")
sleep 2.5
second=$(size_of "$file")
echo "recording $file: $first bytes, then $second bytes"
((second > first)) || fail "the recording does not grow ($first, then $second bytes)"

# Record, pause, stop: the stop key is two Tabs on. A recording writes
# every few hundred milliseconds; a stopped one no more.
xdotool key Tab Tab space
sleep 1
before=$(size_of "$file")
sleep 1.5
after=$(size_of "$file")
[[ "$after" == "$before" ]] || fail "the file still grows after Space on the stop key ($before, then $after bytes)"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$config/program.log")"
windows=$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)
[[ "$windows" == 1 ]] || fail "expected the main window alone, found $windows windows (a message?)"
stop_program

probe=$(ffprobe -v error -show_entries stream=codec_name,channels:format=duration -of default=noprint_wrappers=1 "$file")
echo "$probe"
grep -qx 'codec_name=pcm_s16le' <<<"$probe" || fail "not a 16-bit WAV file"
duration=$(sed -n 's/^duration=//p' <<<"$probe")
# About the time between the two Spaces, a few seconds.
awk -v d="$duration" 'BEGIN { exit !(d > 1.5 && d < 30) }' || fail "the recording lasts $duration s, not a few seconds"
echo "PASS"
