# SPDX-License-Identifier: GPL-3.0-or-later
# Shell helpers for the tests that run an installed or unpacked program on a
# virtual X display (the caller runs under scripts/xvfb-private.sh): failing
# with a reason, waiting for what must happen, starting the program with
# settings of its own, and looking at its windows.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# need_tools TOOL...: fails naming the first tool that is not installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing; run bash scripts/deps.sh --tests"
  done
}

# The size "WIDTHxHEIGHT" the skin file gives the main window.
skin_main_window_size() {
  sed -n 's/.*<window name="mp3recorder" width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' "$1" | head -n 1
}

# wait_until SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s; fails
# saying WHAT did not happen when it never succeeds, or when the program
# started last ended meanwhile.
wait_until() {
  local seconds=$1 what=$2 tries
  shift 2
  for ((tries = seconds * 10; tries > 0; tries--)); do
    "$@" && return 0
    if [[ -n "${program_pid:-}" ]] && ! kill -0 "$program_pid" 2>/dev/null; then
      fail "the program ended while waiting until $what"
    fi
    sleep 0.1
  done
  fail "$what did not happen within $seconds s"
}

# show_logs DIR: prints what each program run under DIR (or in DIR itself)
# said, for a test that failed.
show_logs() {
  local log
  for log in "$1"/program.log "$1"/*/program.log; do
    [[ -s "$log" ]] && { echo "$log:" >&2; cat "$log" >&2; }
  done
  return 0
}

# start_program EXECUTABLE CONFIG_HOME [ARGUMENTS...]: starts the program
# with its settings under CONFIG_HOME on the virtual display; sets
# program_pid and program_window (its first visible window) or fails.
start_program() {
  local executable=$1 config_home=$2
  XDG_CONFIG_HOME="$config_home" QT_QPA_PLATFORM=xcb "$executable" "${@:3}" >"$config_home/program.log" 2>&1 &
  program_pid=$!
  program_window=""
  for _ in $(seq 1 150); do
    program_window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1 || true)
    [[ -n "$program_window" ]] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start: $(cat "$config_home/program.log")"
    sleep 0.1
  done
  [[ -n "$program_window" ]] || fail "no window of the program appeared"
}

# clean_up_run STATUS DIR [PID...]: for a test's EXIT trap: stops the
# program started last, ends each helper PID (an empty one is skipped),
# prints the programs' logs under DIR when STATUS says the test failed, and
# removes DIR.
clean_up_run() {
  local status=$1 dir=$2 pid
  shift 2
  stop_program || true
  for pid in "$@"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  ((status == 0)) || show_logs "$dir"
  rm -rf "$dir"
}

# play_tone DIR SECONDS: a 1 kHz tone of SECONDS into the sink whose monitor
# the program records by default, written to DIR/tone.wav first; sets
# player. A low-latency player keeps the null sink rendering in real time.
play_tone() {
  ffmpeg -v error -f lavfi -i "sine=frequency=1000:duration=$2" -ac 2 -ar 44100 "$1/tone.wav"
  paplay --device=vsink --latency-msec=20 "$1/tone.wav" &
  player=$!
}

# start_wav_recorder EXECUTABLE DIR [SETTINGS]: the program with its
# settings under DIR (WAV files into DIR/out, then the INI lines SETTINGS),
# once its start-up (which runs from the event loop) is done; sets config
# (DIR) and out as well as start_program's variables.
start_wav_recorder() {
  config=$2
  out=$2/out
  mkdir -p "$config/vorel-recorder" "$out"
  printf '[output]\nformat=1\ndir=%s\n%s' "$out" "${3:-}" >"$config/vorel-recorder/troviRecord.ini"
  start_program "$1" "$config"
  sleep 1.5
}

stop_program() {
  [[ -n "${program_pid:-}" ]] || return 0
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

# The main window must be the only visible window (an error message would be
# a second one), carry the skin's size, and name the desktop entry in its
# class so that the desktop matches window and entry.
check_main_window() {
  local skin=$1 desktop_name=$2 expected_size windows geometry
  expected_size=$(skin_main_window_size "$skin")
  [[ -n "$expected_size" ]] || fail "no main window definition in $skin"
  # Start-up finishes from the event loop; give a message box time to show.
  sleep 1.5
  windows=$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)
  if [[ "$windows" != 1 ]]; then
    for w in $(xdotool search --onlyvisible --pid "$program_pid"); do
      echo "window: $(xdotool getwindowname "$w")" >&2
    done
    fail "expected the main window alone, found $windows visible windows"
  fi
  geometry=$(xdotool getwindowgeometry "$program_window" | sed -n 's/.*Geometry: //p')
  [[ "$geometry" == "$expected_size" ]] || fail "main window is $geometry, the skin says $expected_size"
  local class
  class=$(xprop -id "$program_window" WM_CLASS)
  [[ "$class" == *"\"$desktop_name\", \"$desktop_name\""* ]] || fail "window class $class does not name $desktop_name"
}

# As check_main_window, and the screen shows the skin there.
check_skinned_main_window() {
  local skin=$1 desktop_name=$2 expected_size
  check_main_window "$skin" "$desktop_name"
  expected_size=$(skin_main_window_size "$skin")

  # What the screen shows there is the skin's dark face with bright
  # markings, not a plain light window.
  local position stats average brightest
  position=$(xdotool getwindowgeometry "$program_window" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p')
  stats=$(ffmpeg -v error -f x11grab -video_size "$expected_size" -i "$DISPLAY+$position" -frames:v 1 \
    -vf "signalstats,metadata=print:file=-" -f null - 2>&1)
  average=$(sed -n 's/.*signalstats.YAVG=\([0-9]*\).*/\1/p' <<<"$stats")
  brightest=$(sed -n 's/.*signalstats.YMAX=\([0-9]*\).*/\1/p' <<<"$stats")
  [[ -n "$average" && -n "$brightest" ]] || fail "could not capture the window: $stats"
  ((average < 100 && brightest > 180)) ||
    fail "the window does not look skinned (mean luma $average, brightest $brightest)"
}
