#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual X display of its own and stops the display
# afterwards, passing on the command's exit status:
#   xvfb-private.sh [-s "Xvfb arguments"] command [arguments...]
# The X server picks a free display number itself and reports it
# (-displayfd), so displays started side by side never collide. xvfb-run -a
# picks a number first and starts the server afterwards; another one started
# in between takes the number, and a program then meets the other's screen.
set -euo pipefail

server_args=(-screen 0 1280x800x24)
if [[ ${1:-} == -s ]]; then
  read -r -a server_args <<<"$2"
  shift 2
fi
(($#)) || { echo "usage: $0 [-s \"Xvfb arguments\"] command [arguments...]" >&2; exit 2; }

dir=$(mktemp -d /tmp/vorel-xvfb.XXXXXX)
Xvfb -displayfd 3 -nolisten tcp "${server_args[@]}" 3>"$dir/display" 2>"$dir/log" &
server=$!
stop() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap stop EXIT

# The number arrives once the server accepts connections.
for _ in $(seq 200); do
  [[ $(cat "$dir/display") == *[0-9]* ]] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
number=$(tr -dc '0-9' <"$dir/display")
[[ -n $number ]] || { echo "Xvfb named no display within 10 s" >&2; cat "$dir/log" >&2; exit 1; }

export DISPLAY=":$number"
unset XAUTHORITY WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
