#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release into their own folder, runs each one (with
# a private PulseAudio server and a virtual X display where it needs them) and
# prints one table of ratios against the bare codec loops, parecord, ffmpeg,
# ffprobe and mpg123. Every benchmark's own output is kept in the log folder.
#
#   bash scripts/bench.sh [--seconds N] [--quick]
#
# --seconds N  length of each live capture/recording run (default 60)
# --quick      one encoding run instead of three, live runs of 20 s, 22
#              files of 60 s to add to the list instead of 100 of 5 minutes
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VOREL_BENCH_BUILD_DIR:-$root/build-bench}"
seconds=60
runs=3
list_files=100
list_seconds=300
while [[ $# -gt 0 ]]; do
  case "$1" in
  --seconds) seconds=${2:?}; shift 2 ;;
  --quick) seconds=20; runs=1; list_files=22; list_seconds=60; shift ;;
  -h | --help) sed -n '3,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done

"$root/scripts/deps.sh" --bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVOREL_SANITIZE=OFF -DVOREL_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorel_file_bench PulseCaptureBench CaptureFloor PulsePlaybackBench \
  skin_paint_bench LiveRecordingBench ListAddBench PlaybackCostBench ArmedBench

logs=$(mktemp -d /tmp/vorel-bench.XXXXXX)
pulse_dir=$(mktemp -d /tmp/vorel-pulse.XXXXXX)
cleanup() { "$root/scripts/pulse-private.sh" stop "$pulse_dir"; rm -rf "$pulse_dir"; }
trap cleanup EXIT
PULSE_SERVER=$("$root/scripts/pulse-private.sh" start "$pulse_dir")
export PULSE_SERVER
bench="$build/bench"
rows=()
row() { rows+=("$(printf '%-44s %12s %12s %8s' "$1" "$2" "$3" "$4")"); }

echo "== encoders against bare library loops ($runs run(s)); log: $logs/files.txt"
"$bench/vorel_file_bench" "$runs" | tee "$logs/files.txt"
# Format names hold spaces ("MP3 CBR 128k"): the figures start at the first
# field that is a number of seconds.
while IFS=$'\t' read -r name ours bare ratio; do
  row "encode $name (CPU s)" "$ours" "$bare" "$ratio"
done < <(awk '/^Reading back/ {exit}
  /[0-9.]+s +[0-9.]+s +[0-9.]+/ {
    for (i = 1; i <= NF && $i !~ /^[0-9.]+s$/; i++) {}
    name = $1; for (j = 2; j < i; j++) name = name " " $j
    printf "%s\t%s\t%s\t%s\n", name, $i, $(i + 1), $(i + 2)
  }' "$logs/files.txt")

echo "== capture against parecord, $seconds s; log: $logs/capture.txt"
"$bench/PulseCaptureBench" "$seconds" | tee "$logs/capture.txt"
# Each run prints ours, then parecord's line, then the ratio.
ours=() theirs=() variants=() ratios=() floors=() floor_ratios=()
while IFS= read -r line; do
  percent=$(grep -oE '[0-9.]+ % of a core' <<<"$line" | cut -d' ' -f1 || true)
  case "$line" in
  *PulseAudioRecord2*) ours+=("$percent") ;;
  *CaptureFloor*) floors+=("$percent") ;;
  *parecord*%*) theirs+=("$percent"); variants+=("$(grep -oE '\((default buffering|--latency-msec=[0-9]+)\)' <<<"$line")") ;;
  *"ratio ours / parecord"*) ratios+=("${line##* }") ;;
  *"ratio floor / parecord"*) floor_ratios+=("${line##* }") ;;
  esac
done <"$logs/capture.txt"
for i in "${!ratios[@]}"; do
  row "capture vs parecord, run $((i + 1)) ${variants[$i]} (% core)" "${ours[$i]}" "${theirs[$i]}" "${ratios[$i]}"
  row "  its threading alone (CaptureFloor) (% core)" "${floors[$i]}" "${theirs[$i]}" "${floor_ratios[$i]}"
done
row "capture vs parecord, median of the runs" "" "" "$(sed -nE 's/^median of the ratios \(ours.*: ([0-9.]+)/\1/p' "$logs/capture.txt")"
row "  its threading alone, median of the runs" "" "" "$(sed -nE 's/^median of the ratios \(floor.*: ([0-9.]+)/\1/p' "$logs/capture.txt")"

echo "== whole program recording MP3 against ffmpeg, $seconds s; log: $logs/live.txt"
"$root/scripts/xvfb-private.sh" "$bench/LiveRecordingBench" --seconds "$seconds" 2>/dev/null | tee "$logs/live.txt"
read -r ours theirs ratio < <(awk '/vorel-recorder/ {o=$(NF-6)} /^  ffmpeg/ {t=$(NF-6)} /ratio ours/ {print o, t, $NF}' "$logs/live.txt")
row "live MP3 recording vs ffmpeg (% core)" "$ours" "$theirs" "$ratio"

echo "== armed to record by sound, in silence, against parecord, $seconds s; log: $logs/armed.txt"
"$root/scripts/xvfb-private.sh" "$bench/ArmedBench" --seconds "$seconds" 2>/dev/null | tee "$logs/armed.txt"
read -r ours theirs ratio < <(awk '/vorel-recorder/ {o=$(NF-6)} /^  parecord/ {t=$(NF-5)} /ratio ours/ {print o, t, $NF}' "$logs/armed.txt")
row "armed in silence vs parecord (% core)" "$ours" "$theirs" "$ratio"
row "  the sound check's share of it (%)" "$(sed -nE "s/.*check's share.*: ([0-9.]+) %/\1/p" "$logs/armed.txt")" "" ""

echo "== adding $list_files files of $list_seconds s to the list against ffprobe; log: $logs/listadd.txt"
"$bench/ListAddBench" --files "$list_files" --seconds "$list_seconds" | tee "$logs/listadd.txt"
read -r ours theirs ratio < <(awk '/^per file, all kinds/ {gsub(/[(),]/, ""); print $6, $9, $12}' "$logs/listadd.txt")
row "list add probe vs ffprobe (ms per file)" "$ours" "$theirs" "$ratio"

echo "== whole program playing MP3 against mpg123, $seconds s; log: $logs/playcost.txt"
"$root/scripts/xvfb-private.sh" "$bench/PlaybackCostBench" --seconds "$seconds" 2>/dev/null | tee "$logs/playcost.txt"
ours=$(sed -nE 's/^over .*program CPU .*\(([0-9.]+) % of a core.*/\1/p' "$logs/playcost.txt")
theirs=$(sed -nE 's/^over the same span: mpg123 CPU .*\(([0-9.]+) % of a core.*/\1/p' "$logs/playcost.txt")
ratio=$(sed -nE 's/^program \/ mpg123 = ([0-9.]+).*/\1/p' "$logs/playcost.txt")
row "MP3 playback vs mpg123 (% core)" "$ours" "$theirs" "$ratio"

echo "== playback memory and CPU; log: $logs/playback.txt"
"$bench/PulsePlaybackBench" "$seconds" | tee "$logs/playback.txt"

echo "== repaint cost; log: $logs/paint.txt"
"$bench/skin_paint_bench" | tee "$logs/paint.txt"

echo
printf '%-44s %12s %12s %8s\n' "benchmark" "ours" "reference" "ratio"
printf '%s\n' "${rows[@]}"
echo "(logs in $logs)"
