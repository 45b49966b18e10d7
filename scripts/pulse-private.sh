#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a private PulseAudio server with two null sinks in its own runtime
# directory: "pulse-private.sh start DIR" prints the server address and
# writes DIR/pid; "pulse-private.sh stop DIR" stops it by that process id.
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?runtime directory}

case "$cmd" in
start)
  mkdir -p "$dir/home" "$dir/runtime"
  chmod 700 "$dir/runtime"
  HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
      --use-pid-file=no --log-target=file:"$dir/pulse.log" \
      -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
      -L "module-null-sink sink_name=vsink sink_properties=device.description=Vorel-Sink-A" \
      -L "module-null-sink sink_name=vsink2 sink_properties=device.description=Vorel-Sink-B" \
      </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/pid"
  for _ in $(seq 1 100); do
    if PULSE_SERVER="unix:$dir/native" pactl info >/dev/null 2>&1; then
      PULSE_SERVER="unix:$dir/native" pactl set-default-sink vsink >/dev/null 2>&1 || true
      PULSE_SERVER="unix:$dir/native" pactl set-default-source vsink.monitor >/dev/null 2>&1 || true
      echo "unix:$dir/native"
      exit 0
    fi
    sleep 0.1
  done
  echo "PulseAudio did not start; see $dir/pulse.log" >&2
  kill "$(cat "$dir/pid")" 2>/dev/null || true
  exit 1
  ;;
stop)
  if [[ -f "$dir/pid" ]]; then
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/pid"
  fi
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
