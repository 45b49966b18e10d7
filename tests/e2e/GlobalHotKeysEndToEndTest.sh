#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The hot keys from another application, on a virtual X display with real
# key presses (xdotool through XTEST) while another program's window
# (xmessage) has the focus, and the private sound server's sink playing a
# tone:
#   1. With [hot] global off, the record key there records nothing.
#   2. With it on, the record key there starts a recording whose file
#      grows, and the stop key there stops it: a whole WAV file, and no
#      message.
#   3. A key another program holds (the pause key, F9) is said once, in a
#      message; the other keys still work from everywhere.
# Usage (on a virtual X display, PULSE_SERVER set): GlobalHotKeysEndToEndTest.sh PROGRAM HOLD_KEY
set -euo pipefail
program=${1:?program}
hold_key=${2:?the key-holding helper}
source "$(dirname "$0")/../install/DesktopTestSupport.sh"
[[ -n "${PULSE_SERVER:-}" ]] || fail "PULSE_SERVER is not set; run the tests with scripts/test.sh"
[[ -n "${DISPLAY:-}" ]] || fail "no X display; run under scripts/xvfb-private.sh"
need_tools xdotool xmessage ffmpeg ffprobe paplay

work=$(mktemp -d /tmp/vorel-global-keys.XXXXXX)
player=""
other=""
holder=""
cleanup() { clean_up_run $? "$work" "$player" "$other" "$holder"; }
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

play_tone "$work" 90

# Another application, whose window takes the keyboard's focus.
xmessage -title "Another application" -geometry 300x100+700+500 "Another application" &
other=$!
other_window=""
for _ in $(seq 1 100); do
  other_window=$(xdotool search --onlyvisible --name '^Another application$' 2>/dev/null | head -n 1 || true)
  [[ -n "$other_window" ]] && break
  sleep 0.1
done
[[ -n "$other_window" ]] || fail "xmessage showed no window"

# run_with GLOBAL NAME: the program with [hot] global set so, recording WAV
# files into its own folder.
run_with() {
  start_wav_recorder "$program" "$work/$2" "$(printf '[hot]\nglobal=%s\n' "$1")"
}
# key_elsewhere KEY: KEY pressed while the other application has the focus.
key_elsewhere() {
  xdotool windowfocus --sync "$other_window"
  [[ "$(xdotool getwindowfocus)" == "$other_window" ]] || fail "the other application does not have the focus"
  xdotool key "$1"
}
recording() { find "$out" -name '*.wav' | head -n 1; }
windows_of_program() { xdotool search --onlyvisible --pid "$program_pid" | wc -l; }

# 1. Off: the key belongs to the application that has the focus.
run_with 0 off
key_elsewhere F7
sleep 2
[[ -z "$(recording)" ]] || fail "F7 in another application recorded with [hot] global off"
stop_program
echo "1. off: F7 elsewhere recorded nothing"

# 2. On: record and stop from the other application.
run_with 1 on
key_elsewhere F7
wait_until 10 "a recording from F7 in another application" bash -c "[[ -n \$(find '$out' -name '*.wav') ]]"
file=$(recording)
first=$(stat -c %s "$file")
sleep 2
second=$(stat -c %s "$file")
((second > first)) || fail "the recording does not grow ($first, then $second bytes)"
key_elsewhere F10
sleep 1
before=$(stat -c %s "$file")
sleep 1.5
[[ "$(stat -c %s "$file")" == "$before" ]] || fail "the file still grows after F10 in another application"
[[ "$(windows_of_program)" == 1 ]] || fail "a message appeared: $(windows_of_program) windows"
duration=$(ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 "$file")
awk -v d="$duration" 'BEGIN { exit !(d > 2 && d < 30) }' || fail "the recording lasts $duration s"
stop_program
echo "2. on: F7 and F10 in another application recorded $duration s"

# 3. F9 held by another program: said once; F7 and F10 still work.
"$hold_key" 9 >"$work/holder.out" 2>&1 &
holder=$!
wait_until 5 "the other program holding F9" grep -qx held "$work/holder.out"
run_with 1 held
wait_until 10 "the message about F9" bash -c "(( \$(xdotool search --onlyvisible --pid $program_pid | wc -l) == 2 ))"
message=$(xdotool search --onlyvisible --pid "$program_pid" | grep -vx "$program_window" | head -n 1)
xdotool windowfocus --sync "$message"
xdotool key Return
wait_until 5 "the message closed" bash -c "(( \$(xdotool search --onlyvisible --pid $program_pid | wc -l) == 1 ))"
key_elsewhere F7
wait_until 10 "a recording with F9 held elsewhere" bash -c "[[ -n \$(find '$out' -name '*.wav') ]]"
key_elsewhere F10
sleep 1
[[ "$(windows_of_program)" == 1 ]] || fail "a second message appeared"
echo "3. F9 held elsewhere: one message; F7 and F10 still work"
echo "PASS"
