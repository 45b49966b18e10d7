#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program in a Wayland session, as GNOME and Plasma give one: Weston's
# headless compositor with XWayland, its own runtime directory, and the
# session's variables (WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE=wayland).
#   1. Left to itself the program runs through XWayland: its main window is an
#      X11 window on the XWayland display, with the skin's size, and the
#      program shows no window on Wayland itself.
#   2. With QT_QPA_PLATFORM=wayland it shows its main window on Wayland (a
#      toplevel with the desktop entry's app id and a buffer of the skin's
#      size), and SIGTERM ends it cleanly (exit code 0, no crash, no flood of
#      warnings).
#   3. With no X server behind DISPLAY it still comes up, on Wayland.
# Every process it starts is stopped by its id, pass or fail.
# Usage (PULSE_SERVER set): WaylandSessionTest.sh PROGRAM SKIN
set -euo pipefail
program=${1:?program}
skin=${2:?skin file}
source "$(dirname "$0")/DesktopTestSupport.sh"
# Without a sound server the program shows why, in a second window.
[[ -n "${PULSE_SERVER:-}" ]] || fail "PULSE_SERVER is not set; run the tests with scripts/test.sh"
need_tools weston Xwayland xdotool xprop xwininfo

work=$(mktemp -d /tmp/vorel-wayland.XXXXXX)
weston_pid=""
weston_children=""
cleanup() {
  stop_program || true
  if [[ -n "$weston_pid" ]]; then
    # Its shell clients and XWayland end with it; anything left is ended by id.
    weston_children=$(pgrep -P "$weston_pid" || true)
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
    for pid in $weston_children; do kill "$pid" 2>/dev/null || true; done
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The compositor, with a protocol dump in its log: what the program asks of
# Wayland is read from there.
runtime=$work/runtime
mkdir -m 0700 "$runtime"
socket=vorel-wayland
log=$work/weston.log
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --no-config --socket="$socket" \
  --width=1280 --height=800 --logger-scopes=log,proto --log="$log" >"$work/weston.out" 2>&1 &
weston_pid=$!
x_display=""
for _ in $(seq 1 100); do
  x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" 2>/dev/null | head -n 1 || true)
  [[ -n "$x_display" && -S "$runtime/$socket" ]] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at start: $(cat "$work/weston.out" "$log")"
  sleep 0.1
done
[[ -n "$x_display" && -S "$runtime/$socket" ]] || fail "weston offered no Wayland socket and X display: $(cat "$log")"

# run_program CONFIG_HOME [VAR=VALUE...]: starts the program in the session;
# sets program_pid, and log_from to the first line of the compositor's log
# that belongs to this run.
run_program() {
  local config_home=$1
  shift
  mkdir -p "$config_home"
  log_from=$(($(wc -l <"$log") + 1))
  env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" DISPLAY="$x_display" \
    XDG_SESSION_TYPE=wayland XDG_CONFIG_HOME="$config_home" "$@" "$program" >"$config_home/program.log" 2>&1 &
  program_pid=$!
}

# The proto lines of this run's client that gave its toplevel the desktop
# entry's app id, once it has.
wayland_client_lines() {
  local lines client
  lines=$(tail -n "+$log_from" "$log")
  client=$(sed -n 's/.*\[proto\] client \(0x[0-9a-f]*\) rq xdg_toplevel@[0-9]*\.set_app_id("vorel-recorder").*/\1/p' \
    <<<"$lines" | tail -n 1)
  [[ -n "$client" ]] && grep -F "client $client " <<<"$lines"
}

# wait_for_wayland_window CONFIG_HOME: the program's toplevel appears with a
# buffer of the skin's size attached to it.
wait_for_wayland_window() {
  local config_home=$1 width height lines=""
  IFS=x read -r width height <<<"$(skin_main_window_size "$skin")"
  for _ in $(seq 1 300); do
    lines=$(wayland_client_lines || true)
    if grep -q "create_buffer(new id wl_buffer@[0-9]*, [0-9]*, $width, $height, " <<<"$lines" &&
      grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' <<<"$lines"; then
      return 0
    fi
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start: $(cat "$config_home/program.log")"
    sleep 0.1
  done
  fail "no ${width}x$height window of the program on Wayland; the program said: $(cat "$config_home/program.log")"
}

# quit_cleanly CONFIG_HOME: SIGTERM ends the program with exit code 0 and
# it printed no flood of warnings (a flood repeats itself).
quit_cleanly() {
  local config_home=$1 code=0 repeated
  kill -TERM "$program_pid"
  for _ in $(seq 1 200); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end within 20 s of SIGTERM"
  wait "$program_pid" || code=$?
  program_pid=""
  [[ "$code" == 0 ]] || fail "the program ended with exit code $code: $(cat "$config_home/program.log")"
  repeated=$(sort "$config_home/program.log" | uniq -c | awk '$1 >= 3' || true)
  [[ -z "$repeated" ]] || fail "the program repeats warnings: $repeated"
  (($(wc -l <"$config_home/program.log") <= 10)) ||
    fail "the program printed a flood of messages: $(cat "$config_home/program.log")"
  echo "It said: $(cat "$config_home/program.log")"
}

# 1. Through XWayland, unasked.
echo "XWayland at $x_display"
run_program "$work/xwayland"
program_window=""
for _ in $(seq 1 300); do
  program_window=$(DISPLAY=$x_display xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1 || true)
  [[ -n "$program_window" ]] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start: $(cat "$work/xwayland/program.log")"
  sleep 0.1
done
[[ -n "$program_window" ]] || fail "no window of the program on XWayland: $(cat "$work/xwayland/program.log")"
DISPLAY=$x_display check_main_window "$skin" vorel-recorder
DISPLAY=$x_display xwininfo -root -tree | grep -F "$(printf '0x%x' "$program_window")" ||
  fail "the XWayland server does not list the program's window"
wayland_client_lines >/dev/null && fail "the program also showed a window on Wayland itself"
quit_cleanly "$work/xwayland"

# 2. Natively on Wayland, when asked.
run_program "$work/native" QT_QPA_PLATFORM=wayland
wait_for_wayland_window "$work/native"
echo "Its Wayland window: $(wayland_client_lines | grep -m 1 -E 'set_title|set_app_id')"
quit_cleanly "$work/native"

# 3. A stale DISPLAY (no X server there) leaves native Wayland.
run_program "$work/stale" DISPLAY=:99999
wait_for_wayland_window "$work/stale"
quit_cleanly "$work/stale"
echo "PASS"
