#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a private PipeWire server with its PulseAudio service, the sound
# server most current desktops run: a D-Bus session bus of its own, then
# pipewire, wireplumber and pipewire-pulse, all in DIR's runtime directory,
# with the same two null sinks as pulse-private.sh.
# "pipewire-private.sh start DIR" prints the PulseAudio address and writes
# one DIR/*.pid per process; "pipewire-private.sh stop DIR" stops each by
# that process id.
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?runtime directory}
# Started in this order, stopped in the reverse one.
daemons=(dbus pipewire wireplumber pipewire-pulse)

stop_all() {
  local i pid
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    [[ -f "$dir/${daemons[i]}.pid" ]] || continue
    pid=$(cat "$dir/${daemons[i]}.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/${daemons[i]}.pid"
  done
}

case "$cmd" in
start)
  # Whatever fails on the way stops what was started.
  trap stop_all EXIT
  mkdir -p "$dir/home" "$dir/runtime"
  chmod 700 "$dir/runtime"
  # A private home keeps wireplumber's remembered defaults out of the user's.
  export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config" \
    XDG_STATE_HOME="$dir/home/.local/state"
  unset PULSE_SERVER
  # On a machine with shared cores and no real-time guarantees PipeWire now
  # and then misses a processing cycle's deadline and drops that cycle of a
  # playing stream. Short cycles miss far more often, and a client asking
  # for 10 ms latency (as the tests' monitor keepers do) would shorten the
  # cycle to 512 frames; one fixed cycle of 1024 frames (21 ms at 48 kHz),
  # PipeWire's usual one, keeps the drops rare.
  mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d"
  cat >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/vorel-test.conf" <<'CONF'
context.properties = {
    default.clock.quantum = 1024
    default.clock.min-quantum = 1024
    default.clock.max-quantum = 1024
}
CONF
  # Like the private PulseAudio server (no module-stream-restore), a new
  # stream gets what its client asks for, not a volume remembered from an
  # earlier stream of the same role.
  mkdir -p "$XDG_CONFIG_HOME/wireplumber/main.lua.d"
  cat >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/41-vorel-test.lua" <<'CONF'
stream_defaults.properties["restore-props"] = false
stream_defaults.properties["restore-target"] = false
CONF
  bus=$(dbus-daemon --session --fork --address="unix:path=$dir/runtime/bus" --print-address=1 --print-pid=1 \
    2>>"$dir/dbus.log")
  sed -n 2p <<<"$bus" >"$dir/dbus.pid"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  pipewire </dev/null >"$dir/pipewire.log" 2>&1 &
  echo $! >"$dir/pipewire.pid"
  for _ in $(seq 1 50); do [[ -S "$dir/runtime/pipewire-0" ]] && break; sleep 0.1; done
  wireplumber </dev/null >"$dir/wireplumber.log" 2>&1 &
  echo $! >"$dir/wireplumber.pid"
  pipewire-pulse </dev/null >"$dir/pipewire-pulse.log" 2>&1 &
  echo $! >"$dir/pipewire-pulse.pid"

  address="unix:$dir/runtime/pulse/native"
  for _ in $(seq 1 100); do
    if PULSE_SERVER=$address pactl info >/dev/null 2>&1; then
      export PULSE_SERVER=$address
      pactl load-module module-null-sink sink_name=vsink sink_properties=device.description=Vorel-Sink-A >/dev/null
      pactl load-module module-null-sink sink_name=vsink2 sink_properties=device.description=Vorel-Sink-B >/dev/null
      # The sinks appear in the graph a moment after the module loads.
      for _ in $(seq 1 50); do
        pactl list short sources | grep -q 'vsink2\.monitor' && break
        sleep 0.1
      done
      pactl set-default-sink vsink
      pactl set-default-source vsink.monitor
      trap - EXIT
      echo "$address"
      exit 0
    fi
    sleep 0.1
  done
  echo "PipeWire did not start; see the logs in $dir" >&2
  exit 1
  ;;
stop)
  stop_all
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
