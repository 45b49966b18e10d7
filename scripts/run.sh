#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the recorder and starts it. On a machine
# with no reachable sound server it starts a private PulseAudio server with a
# null sink for the recorder; with no display it runs under a virtual one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VOREL_BUILD_DIR:-$root/build}"

"$root/scripts/deps.sh" --run

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOREL_SANITIZE=OFF -DVOREL_BUILD_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target vorel-recorder

pulse_dir=""
cleanup() { [[ -n "$pulse_dir" ]] && "$root/scripts/pulse-private.sh" stop "$pulse_dir" && rm -rf "$pulse_dir"; }
trap cleanup EXIT
if ! pactl info >/dev/null 2>&1; then
  pulse_dir=$(mktemp -d /tmp/vorel-pulse.XXXXXX)
  PULSE_SERVER=$("$root/scripts/pulse-private.sh" start "$pulse_dir")
  export PULSE_SERVER
  echo "No sound server was reachable: started a private PulseAudio server with a null sink ($PULSE_SERVER)."
  echo "The recorder records silence from it; it stops when the recorder ends."
fi

launcher=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running under a virtual X display (xvfb-run)."
  launcher=(xvfb-run -a -s "-screen 0 1280x800x24")
fi
"${launcher[@]}" "$build/program/vorel-recorder"
