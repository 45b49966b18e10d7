#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs ScreenReaderClient.py in a D-Bus session of its own (dbus-run-session
# ends the session bus, and with it the accessibility bus it started, when
# the client ends), with a runtime directory of its own that is removed
# afterwards, pass or fail.
# Usage (on a virtual X display, PULSE_SERVER set): ScreenReaderTest.sh PROGRAM
set -euo pipefail
program=${1:?program}
[[ -n "${PULSE_SERVER:-}" ]] || { echo "FAIL: PULSE_SERVER is not set; run the tests with scripts/test.sh" >&2; exit 1; }
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no X display; run under scripts/xvfb-private.sh" >&2; exit 1; }
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher pactl paplay ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run bash scripts/deps.sh --tests" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "FAIL: python3-pyatspi is missing; run bash scripts/deps.sh --tests" >&2; exit 1; }

work=$(mktemp -d /tmp/vorel-a11y.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" dbus-run-session -- \
  /usr/bin/python3 "$(dirname "$0")/ScreenReaderClient.py" "$program" "$work"
