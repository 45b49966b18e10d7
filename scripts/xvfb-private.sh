#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual X display of its own and stops the display
# afterwards, passing on the command's exit status:
#   xvfb-private.sh [-s "Xvfb arguments"] command [arguments...]
# The X server picks a free display number itself and reports it
# (-displayfd), so displays started side by side never collide. xvfb-run -a
# picks a number first and starts the server afterwards; another one started
# in between takes the number, and a program then meets the other's screen.
# The command runs once a client has really talked to the server (xdpyinfo);
# a server that gives no usable display is replaced, up to three times.
set -euo pipefail

server_args=(-screen 0 1280x800x24)
if [[ ${1:-} == -s ]]; then
  read -r -a server_args <<<"$2"
  shift 2
fi
(($#)) || { echo "usage: $0 [-s \"Xvfb arguments\"] command [arguments...]" >&2; exit 2; }

dir=$(mktemp -d /tmp/vorel-xvfb.XXXXXX)
server=""
stop_server() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  server=""
}
trap 'stop_server; rm -rf "$dir"' EXIT

# Starts a server and sets DISPLAY once a client can really talk to it;
# false when it ends first or names no display within 10 s.
start_server() {
  : >"$dir/display"
  # -noreset: the server keeps its state when its last client leaves.
  Xvfb -displayfd 3 -nolisten tcp -noreset "${server_args[@]}" 3>"$dir/display" 2>"$dir/log" &
  server=$!
  local number=""
  for _ in $(seq 200); do
    number=$(tr -dc '0-9' <"$dir/display")
    [[ -n $number ]] && break
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.05
  done
  [[ -n $number ]] || return 1
  export DISPLAY=":$number"
  for _ in $(seq 100); do
    kill -0 "$server" 2>/dev/null || return 1
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

unset XAUTHORITY WAYLAND_DISPLAY
started=false
for attempt in 1 2 3; do
  if start_server; then
    started=true
    break
  fi
  echo "Xvfb (attempt $attempt) gave no usable display:" >&2
  cat "$dir/log" >&2
  stop_server
done
$started || exit 1

status=0
"$@" || status=$?
if ((status)) && ! kill -0 "$server" 2>/dev/null; then
  echo "The virtual display $DISPLAY ended while the command ran:" >&2
  cat "$dir/log" >&2
fi
exit "$status"
