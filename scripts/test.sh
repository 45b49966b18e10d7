#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the formatting and the include layering,
# builds everything with AddressSanitizer and UBSan, starts a private
# PulseAudio server and a private PipeWire server (with its PulseAudio
# service), runs every test, and stops both servers by their process ids
# whatever the outcome. The sound tests run against PulseAudio;
# those labelled "pipewire" run against PipeWire.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VOREL_BUILD_DIR:-$root/build-test}"

"$root/scripts/deps.sh" --tests
# Unformatted code, and an include that goes up the layer order, fail before
# anything is built.
"$root/scripts/check-format.sh"
"$root/scripts/check-layers.sh"

# The install test moves the build tree away while it runs; a run that was
# killed then may have left it there.
if [[ -d "$build.moved-away" && ! -e "$build" ]]; then
  mv "$build.moved-away" "$build"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOREL_SANITIZE=ON -DVOREL_BUILD_TESTS=ON
cmake --build "$build" -j"$(nproc)"

pulse_dir=$(mktemp -d /tmp/vorel-pulse.XXXXXX)
pipewire_dir=$(mktemp -d /tmp/vorel-pipewire.XXXXXX)
cleanup() {
  "$root/scripts/pulse-private.sh" stop "$pulse_dir"
  "$root/scripts/pipewire-private.sh" stop "$pipewire_dir"
  rm -rf "$pulse_dir" "$pipewire_dir"
}
trap cleanup EXIT
PULSE_SERVER=$("$root/scripts/pulse-private.sh" start "$pulse_dir")
export PULSE_SERVER
export VOREL_PULSE_DIR="$pulse_dir"
echo "Private PulseAudio server at $PULSE_SERVER"
VOREL_PIPEWIRE_SERVER=$("$root/scripts/pipewire-private.sh" start "$pipewire_dir")
export VOREL_PIPEWIRE_SERVER
echo "Private PipeWire server (PulseAudio service) at $VOREL_PIPEWIRE_SERVER"

export QT_QPA_PLATFORM=offscreen
# Leaks fail the tests: a codec context or stream left behind per recording
# or per played file must not pass. Only third-party one-time allocations
# are suppressed, each with its reason, in lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure --timeout 900 -j"$(nproc)" "$@"
