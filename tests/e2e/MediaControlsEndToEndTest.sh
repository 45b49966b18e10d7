#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program driven by a real media controller (playerctl) on a
# session bus of the test's own, with the private sound server playing:
#   1. Started with two files, as a file manager's "Open with" starts it,
#      it lists them and plays the first: the player is listed, says
#      Playing, a stream plays on the sound server, and the metadata names
#      the file and its length.
#   2. Pause holds the position; a new position is sent as Seeked; play
#      goes on; the volume set to half is the stream's volume.
#   3. Next plays the second file, whose tags give title, artist and album;
#      stop ends the stream.
#   4. While a recording runs (the record hot key), play does nothing and
#      raises no message; CanPlay and CanControl say so. Once it stops, the
#      play-pause key plays the new recording.
#   5. A second copy takes a name of its own; Quit closes it, finishing
#      the recording it had open.
#   6. With no session bus the program starts and plays as ever.
# Every process it starts is stopped by its id, pass or fail.
# Usage (on a virtual X display, PULSE_SERVER set): MediaControlsEndToEndTest.sh PROGRAM
set -euo pipefail
program=${1:?program}
source "$(dirname "$0")/../install/DesktopTestSupport.sh"
[[ -n "${PULSE_SERVER:-}" ]] || fail "PULSE_SERVER is not set; run the tests with scripts/test.sh"
[[ -n "${DISPLAY:-}" ]] || fail "no X display; run under scripts/xvfb-private.sh"
need_tools playerctl dbus-daemon dbus-send dbus-monitor xdotool ffmpeg ffprobe pactl paplay

work=$(mktemp -d /tmp/vorel-media.XXXXXX)
bus_pid=""
monitor_pid=""
other_pid=""
tone_pid=""
cleanup() { clean_up_run $? "$work" "$other_pid" "$tone_pid" "$monitor_pid" "$bus_pid"; }
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 3>"$work/address" 4>"$work/bus.pid"
bus_pid=$(cat "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/address")
[[ -n "$DBUS_SESSION_BUS_ADDRESS" ]] || fail "the session bus did not start"

ffmpeg -v error -f lavfi -i "sine=frequency=440:duration=20" -ac 2 -ar 44100 "$work/first tone.wav"
ffmpeg -v error -f lavfi -i "sine=frequency=660:duration=10" -ac 2 -ar 44100 -metadata title="Six Sixty" \
  -metadata artist="Tone Maker" -metadata album="Test Tones" "$work/second.mp3"

# new_config NAME: a settings folder recording WAV files into its own folder.
new_config() {
  mkdir -p "$work/$1/vorel-recorder" "$work/$1/out" "$work/$1/data"
  printf '[output]\nformat=1\ndir=%s\n' "$work/$1/out" >"$work/$1/vorel-recorder/troviRecord.ini"
  echo "$work/$1"
}
config=$(new_config main)

player=vorel_recorder
ctl() { playerctl --player="$player" "$@"; }
listed() { playerctl --list-all 2>/dev/null | grep -qx "$1"; }
property() {
  dbus-send --session --print-reply=literal --dest="org.mpris.MediaPlayer2.$player" /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1" | awk '{print $NF}'
}
playing_stream() { pactl list sink-inputs | grep -q 'application.name = "Vorel MP3 Recorder playback"'; }
status_is() { [[ "$(ctl status 2>/dev/null)" == "$1" ]]; }

dbus-monitor --session "type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked'" \
  >"$work/seeked.log" 2>&1 &
monitor_pid=$!

# 1. Opened with two files.
XDG_DATA_HOME="$config/data" start_program "$program" "$config" "$work/first tone.wav" "$work/second.mp3"
wait_until 15 "the player listed on the bus" listed "$player"
wait_until 10 "the first file playing" status_is Playing
wait_until 10 "a playback stream on the sound server" playing_stream
[[ "$(ctl metadata xesam:title)" == "first tone.wav" ]] || fail "title $(ctl metadata xesam:title), not the file's name"
[[ "$(ctl metadata xesam:url)" == "file://$work/first%20tone.wav" ]] || fail "url $(ctl metadata xesam:url)"
[[ "$(ctl metadata mpris:length)" == 20000000 ]] || fail "length $(ctl metadata mpris:length) µs, not 20 s"
[[ "$(ctl metadata mpris:trackid)" == *"/org/vorel/recorder/track/t"* ]] || fail "no track id: $(ctl metadata)"
echo "1. playing: $(ctl metadata --format '{{title}} {{mpris:length}}')"

# 2. Pause, seek, play, volume.
ctl pause
wait_until 5 "the playback paused" status_is Paused
held=$(ctl position)
sleep 1
[[ "$(ctl position)" == "$held" ]] || fail "the position moved while paused: $held, then $(ctl position)"
ctl position 12
wait_until 5 "the new position" bash -c "[[ \$(playerctl --player=$player position) == 12.0* ]]"
wait_until 5 "a Seeked signal" grep -q 'int64 12000000' "$work/seeked.log"
ctl play
wait_until 5 "the playback going on" status_is Playing
ctl volume 0.5
# The program's stream is the only one playing.
wait_until 5 "the stream at half volume" bash -c "pactl list sink-inputs | grep -q 'Volume: .* 50% '"
[[ "$(ctl volume)" == 0.5* ]] || fail "volume reads $(ctl volume)"
echo "2. paused at $held s, sought to 12 s, volume $(ctl volume)"

# 3. Next, then stop.
ctl next
wait_until 5 "the second file" bash -c "[[ \$(playerctl --player=$player metadata xesam:title) == 'Six Sixty' ]]"
[[ "$(ctl metadata xesam:artist)" == "Tone Maker" ]] || fail "artist $(ctl metadata xesam:artist)"
[[ "$(ctl metadata xesam:album)" == "Test Tones" ]] || fail "album $(ctl metadata xesam:album)"
status_is Playing || fail "the second file does not play: $(ctl status)"
ctl stop
wait_until 5 "the playback stopped" status_is Stopped
wait_until 5 "the stream gone" bash -c "! pactl list sink-inputs | grep -q 'Vorel MP3 Recorder playback'"
echo "3. next played $(ctl metadata xesam:title); stopped"

# 4. A recording takes the controls away without a message. A tone plays
# into the sink the program records from: an idle null sink gives nothing.
ffmpeg -v error -f lavfi -i "sine=frequency=1000:duration=60" -ac 2 -ar 44100 "$work/source.wav"
paplay --device=vsink --latency-msec=20 "$work/source.wav" &
tone_pid=$!
xdotool windowfocus --sync "$program_window"
xdotool key F7
wait_until 10 "a recording" bash -c "ls '$config/out' | grep -q '\\.wav$'"
wait_until 5 "CanControl false" bash -c "[[ \$(dbus-send --session --print-reply=literal --dest=org.mpris.MediaPlayer2.$player /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:CanControl | awk '{print \$NF}') == false ]]"
[[ "$(property CanPlay)" == false ]] || fail "CanPlay is $(property CanPlay) while recording"
ctl play 2>/dev/null || true
# playerctl honours CanControl itself; the player must too.
for method in Play PlayPause Next; do
  dbus-send --session --print-reply --dest="org.mpris.MediaPlayer2.$player" /org/mpris/MediaPlayer2 \
    "org.mpris.MediaPlayer2.Player.$method" >/dev/null
done
sleep 1
status_is Stopped || fail "play while recording: $(ctl status)"
windows=$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)
[[ "$windows" == 1 ]] || fail "play while recording showed a window: $windows windows"
xdotool windowfocus --sync "$program_window"
xdotool key F10
wait_until 5 "the controls back" bash -c "[[ \$(dbus-send --session --print-reply=literal --dest=org.mpris.MediaPlayer2.$player /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:CanPlay | awk '{print \$NF}') == true ]]"
# The stopped recording is listed and selected: the play-pause key plays it.
recorded=$(basename "$(find "$config/out" -name '*.wav' | head -n 1)")
ctl play-pause
wait_until 5 "the last recording playing" status_is Playing
[[ "$(ctl metadata xesam:title)" == "$recorded" ]] || fail "play-pause played $(ctl metadata xesam:title), not $recorded"
wait_until 5 "its stream on the sound server" playing_stream
ctl stop
wait_until 5 "the playback stopped" status_is Stopped
echo "4. while recording: CanPlay false, play ignored; then play-pause played $recorded"

# 5. A second copy, and Quit while it records: the recording is finished.
second=$(new_config second)
XDG_CONFIG_HOME="$second" XDG_DATA_HOME="$second/data" QT_QPA_PLATFORM=xcb "$program" >"$second/program.log" 2>&1 &
other_pid=$!
wait_until 15 "the second copy listed" listed "$player.instance$other_pid"
listed "$player" || fail "the first copy lost its name"
other_window=$(xdotool search --onlyvisible --pid "$other_pid" | head -n 1)
xdotool windowfocus --sync "$other_window"
xdotool key F7
wait_until 10 "the second copy recording" bash -c "ls '$second/out' | grep -q '\\.wav$'"
sleep 2
dbus-send --session --print-reply --dest="org.mpris.MediaPlayer2.$player.instance$other_pid" /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Quit >/dev/null
wait_until 10 "the second copy ending on Quit" bash -c "! kill -0 $other_pid 2>/dev/null"
wait "$other_pid" || fail "the second copy ended with status $?"
other_pid=""
recorded=$(find "$second/out" -name '*.wav' | head -n 1)
duration=$(ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 "$recorded")
awk -v d="$duration" 'BEGIN { exit !(d > 1.5 && d < 30) }' || fail "the recording Quit finished lasts $duration s"
grep -q "$(basename "$recorded")" "$second/data/vorel-recorder/recordings.json" ||
  fail "the recording Quit finished is not in the kept list"
echo "5. a second copy was $player.instance<pid>; Quit finished its $duration s recording and closed it"
kill "$tone_pid"
tone_pid=""
# 6. No session bus: the program plays the file it is given.
alone=$(new_config alone)
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" XDG_DATA_HOME="$alone/data" \
  start_program "$program" "$alone" "$work/second.mp3"
wait_until 10 "a playback stream without a session bus" playing_stream
check_main_window "$(dirname "$program")/ro3zav.skn" vorel-recorder
stop_program
echo "6. without a session bus it played"
echo "PASS"
