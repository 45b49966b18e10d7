#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the recorder and its tests need, when missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev
  libpulse-dev libmp3lame-dev libmpg123-dev libvorbis-dev libogg-dev libsndfile1-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libtag1-dev libjpeg62-turbo-dev
  pulseaudio pulseaudio-utils
)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(clang-format libgtest-dev libgmock-dev ffmpeg xvfb xauth)
  # Real time zones for the schedule's clock-change tests.
  packages+=(tzdata)
  # A CUE sheet reader of its own, for the sheets beside recordings.
  packages+=(cuetools)
  # The installed program and its package on a virtual display, the
  # validators of its desktop files, CPack's Debian tools.
  packages+=(xdotool x11-utils desktop-file-utils appstream librsvg2-bin dpkg-dev file binutils lintian)
  # A Wayland session: Weston's headless compositor with XWayland, and Qt's
  # Wayland platform for the native run.
  packages+=(weston xwayland qt6-wayland)
  # A real window manager, for the windows' stacking and minimising.
  packages+=(openbox)
  # A private PipeWire server with its PulseAudio service.
  packages+=(pipewire pipewire-pulse wireplumber dbus-daemon)
  # A screen reader's view: the accessibility bus (started on demand in a
  # session of dbus-run-session, from dbus-daemon) and a client of it.
  packages+=(at-spi2-core python3-pyatspi)
  # A stand-in desktop notification service on a private session bus, and
  # a real media controller and the bus's own tools to drive the player.
  packages+=(python3-dbusmock playerctl dbus-bin)
elif [[ "${1:-}" == "--bench" ]]; then
  packages+=(libgtest-dev libgmock-dev ffmpeg xvfb xauth x11-utils mpg123)
elif [[ "${1:-}" == "--run" ]]; then
  packages+=(xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
