#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build tree's program under a real window manager (openbox) on a
# 1280x1024 virtual screen (the caller runs under scripts/xvfb-private.sh),
# at a screen scale of 1 or 2, judged by the window manager's own stacking order
# (_NET_CLIENT_LIST_STACKING, bottom to top) and the X server's geometry:
#   1. The main window, the list docked under it at its start place and the
#      settings dialog open inside the screen's work
#      area; with the main window at the top edge the settings dialog's
#      title strip and the tag window's top are still on the screen.
#   2. With the list shown (it stays on top), the tag window and the "add"
#      open dialog come above the list and the main window, show whole where
#      they overlap the list, and take clicks and keys.
#   3. Minimising the main window hides the list; restoring it shows the
#      list again, docked at the main window's left edge, top + height - 3;
#      the "list" key then closes it, so the program still counts it open.
#      A list closed before minimising stays closed.
#   4. A drag by the main window's title strip moves it through the window
#      manager's move, and the list follows, docked.
#   5. Minimised, the main window comes back restored and active when a
#      media controller asks the player to Raise (MPRIS, on a session bus of
#      the test's own).
# Every process it starts is stopped by its id, pass or fail.
# Usage (PULSE_SERVER set): DesktopStackingTest.sh PROGRAM SKIN SCALE
set -euo pipefail
program=${1:?program}
skin=${2:?skin file}
scale=${3:?screen scale, 1 or 2}
source "$(dirname "$0")/DesktopTestSupport.sh"
# Without a sound server the program shows why, in a window of its own.
[[ -n "${PULSE_SERVER:-}" ]] || fail "PULSE_SERVER is not set; run the tests with scripts/test.sh"
[[ -n "${DISPLAY:-}" ]] || fail "no DISPLAY; run under scripts/xvfb-private.sh"
need_tools openbox xdotool xprop xwininfo dbus-daemon dbus-send

work=$(mktemp -d /tmp/vorel-stacking.XXXXXX)
config=$work/config
openbox_pid=""
bus_pid=""
cleanup() {
  local status=$?
  stop_program || true
  if ((status != 0)) && [[ -s "${config:-}/program.log" ]]; then
    echo "The program said:" >&2
    cat "$config/program.log" >&2
  fi
  if [[ -n "$openbox_pid" ]]; then
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
  fi
  [[ -n "$bus_pid" ]] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

hex() { printf '0x%x' "$1"; }

# The program's shown window whose title (Qt adds the program's name) starts
# with TITLE, or nothing.
window_titled() {
  xdotool search --all --onlyvisible --pid "$program_pid" --name "^$1" 2>/dev/null | head -n 1 || true
}
main_window() { xdotool search --all --onlyvisible --pid "$program_pid" --name '^Vorel MP3 Recorder$' 2>/dev/null | head -n 1 || true; }

# Window ids, bottom to top, as the window manager stacks its clients.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,//g'; }
# above A B: window A is stacked above window B.
above() {
  local order position_a=-1 position_b=-1 i=0 id
  order=$(stacking)
  for id in $order; do
    [[ "$id" == "$(hex "$1")" ]] && position_a=$i
    [[ "$id" == "$(hex "$2")" ]] && position_b=$i
    i=$((i + 1))
  done
  ((position_a >= 0 && position_b >= 0 && position_a > position_b))
}
expect_above() {
  local top=$1 top_name=$2 below=$3 below_name=$4
  above "$top" "$below" ||
    fail "the $top_name ($(hex "$top")) is not above the $below_name ($(hex "$below")); stacking: $(stacking)"
}

# The top-level window (the window manager's frame) that holds window ID,
# and the one under the point X Y.
toplevel_of() {
  local parent
  parent=$(xwininfo -tree -id "$1" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  if [[ "$parent" == "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ]]; then
    hex "$1"
  else
    echo "$parent"
  fi
}
toplevel_at() { hex "$(xdotool mousemove --sync "$1" "$2" getmouselocation --shell | sed -n 's/^WINDOW=//p')"; }
# expect_whole_over TOP TOP_NAME BELOW BELOW_NAME: where window TOP overlaps
# window BELOW, the screen shows (and the pointer reaches) TOP.
expect_whole_over() {
  local top=$1 top_name=$2 below=$3 below_name=$4 tx ty tw th bx by bw bh left right upper lower at
  read -r tx ty tw th <<<"$(frame "$top")"
  read -r bx by bw bh <<<"$(frame "$below")"
  left=$((tx > bx ? tx : bx))
  right=$((tx + tw < bx + bw ? tx + tw : bx + bw))
  upper=$((ty > by ? ty : by))
  lower=$((ty + th < by + bh ? ty + th : by + bh))
  ((left < right && upper < lower)) || fail "the $top_name does not overlap the $below_name: nothing to judge"
  at=$(toplevel_at $(((left + right) / 2)) $(((upper + lower) / 2)))
  [[ "$at" == "$(toplevel_of "$top")" ]] ||
    fail "where the $top_name overlaps the $below_name ($left,$upper to $right,$lower) the screen shows $at"
  echo "The $top_name shows whole over the $below_name (overlap $left,$upper to $right,$lower)"
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# Not on the screen: unmapped, or no longer there at all.
unmapped() { ! xwininfo -id "$1" >/dev/null 2>&1 || xwininfo -id "$1" | grep -q 'Map State: IsUnMapped'; }
hidden_by_wm() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }

# geometry ID: "X Y WIDTH HEIGHT" of the window's own area on the screen.
geometry() {
  xwininfo -id "$1" | awk -F: '
    /Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
    /^ *Width/ {w = $2} /^ *Height/ {h = $2}
    END {print x + 0, y + 0, w + 0, h + 0}'
}
# frame ID: as geometry, with the window manager's frame (title bar, borders).
frame() {
  local x y w h left=0 right=0 top=0 bottom=0 extents
  read -r x y w h <<<"$(geometry "$1")"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  [[ -n "$extents" ]] && read -r left right top bottom <<<"$extents"
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}
# The screen's work area: "X Y WIDTH HEIGHT".
work_area() { xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4; }
expect_inside_work_area() {
  local id=$1 name=$2 x y w h ax ay aw ah
  read -r x y w h <<<"$(frame "$id")"
  read -r ax ay aw ah <<<"$(work_area)"
  ((x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah)) ||
    fail "the $name's frame ${w}x$h+$x+$y is not inside the work area ${aw}x$ah+$ax+$ay"
  echo "$name: frame ${w}x$h+$x+$y inside ${aw}x$ah+$ax+$ay"
}
frameless() { [[ "$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')" == "0, 0, 0, 0" ]]; }

# click SKIN_WINDOW OBJECT ID: clicks the middle of a skin object of the
# skin's window definition SKIN_WINDOW, shown as window ID.
click() {
  local definition=$1 object=$2 id=$3 bounds bx by bw bh x y
  bounds=$(sed -n "/<window name=\"$definition\"/,/<\/window>/p" "$skin" |
    sed -n "s/.*<button name=\"$object\" bounds=\"\([0-9,]*\)\".*/\1/p" | head -n 1)
  [[ -n "$bounds" ]] || fail "no \"$object\" in the skin's $definition window"
  IFS=, read -r bx by bw bh <<<"$bounds"
  read -r x y _ <<<"$(geometry "$id")"
  xdotool mousemove --sync $((x + (bx + bw / 2) * scale)) $((y + (by + bh / 2) * scale)) click 1
}

# A session bus of the test's own, where the program serves its player.
dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid"
bus_pid=$(cat "$work/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS

# The window manager, and the program on it with settings of its own.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 "openbox manages the screen" wm_running
mkdir -p "$config/vorel-recorder" "$work/out"
printf '[output]\nformat=0\ndir=%s\n' "$work/out" >"$config/vorel-recorder/troviRecord.ini"
export QT_SCALE_FACTOR=$scale
start_program "$program" "$config"
main_is_skinned() {
  main=$(main_window)
  [[ -n "$main" ]] && viewable "$main" && frameless "$main"
}
wait_until 15 "the main window is up and skinned (frameless)" main_is_skinned
echo "Scale $scale, screen $(xwininfo -root | sed -n 's/.*geometry \(.*\)/\1/p'), main window $(hex "$main")"

# 1. On the screen.
tags=""
tags_shown() {
  tags=$(window_titled 'ID3 EDIT')
  [[ -n "$tags" ]] && viewable "$tags"
}
expect_inside_work_area "$main" "main window"
# Where the screen is tall enough, the main window starts with room for the
# list docked under it.
list=""
list_shown() {
  list=$(window_titled Recordings)
  [[ -n "$list" ]] && viewable "$list"
}
click mp3recorder list "$main"
wait_until 10 "the list opens under the main window at its start place" list_shown
expect_inside_work_area "$list" "list docked at the main window's start place"
click mp3recorder list "$main"
wait_until 10 "the list closes" unmapped "$list"
settings_window=""
settings_shown() {
  settings_window=$(window_titled fm_set)
  [[ -n "$settings_window" ]] && viewable "$settings_window"
}
click mp3recorder set "$main"
wait_until 10 "the settings dialog opens" settings_shown
expect_inside_work_area "$settings_window" "settings dialog"
click options cancel "$settings_window"
wait_until 10 "the settings dialog closes" unmapped "$settings_window"

read -r main_x _ <<<"$(geometry "$main")"
read -r _ area_y _ <<<"$(work_area)"
xdotool windowmove "$main" "$main_x" "$area_y"
main_at_top() { [[ "$(geometry "$main" | cut -d' ' -f2)" == "$area_y" ]]; }
wait_until 10 "the main window moves to the top edge" main_at_top
click mp3recorder set "$main"
wait_until 10 "the settings dialog opens over the main window at the top" settings_shown
expect_inside_work_area "$settings_window" "settings dialog (main window at the top)"
click options cancel "$settings_window"
wait_until 10 "the settings dialog closes" unmapped "$settings_window"
click mp3recorder tag "$main"
wait_until 10 "the tag window opens over the main window at the top" tags_shown
expect_inside_work_area "$tags" "tag window (main window at the top)"
click MyID3 id3cancel "$tags"
wait_until 10 "the tag window closes" unmapped "$tags"
# Back down, so that the list has room below the main window.
xdotool windowmove "$main" "$main_x" "$((area_y + 40))"
main_down() { [[ "$(geometry "$main" | cut -d' ' -f2)" == "$((area_y + 40))" ]]; }
wait_until 10 "the main window moves down again" main_down

# 2. Above the list.
click mp3recorder list "$main"
wait_until 10 "the list opens" list_shown
echo "List $(hex "$list"); stacking: $(stacking)"

click mp3recorder tag "$main"
wait_until 10 "the tag window opens" tags_shown
echo "Tag window $(hex "$tags"); stacking: $(stacking)"
expect_above "$tags" "tag window" "$list" list
expect_above "$tags" "tag window" "$main" "main window"
expect_whole_over "$tags" "tag window" "$list" list
click MyID3 id3cancel "$tags"
wait_until 10 "a click on the tag window's Cancel closes it" unmapped "$tags"

open_dialog=""
open_dialog_shown() {
  open_dialog=$(window_titled Open)
  [[ -n "$open_dialog" ]] && viewable "$open_dialog"
}
click mp3recorder add "$main"
wait_until 10 "the add key's open dialog opens" open_dialog_shown
echo "Open dialog $(hex "$open_dialog") at frame $(frame "$open_dialog"); stacking: $(stacking)"
expect_above "$open_dialog" "open dialog" "$list" list
expect_above "$open_dialog" "open dialog" "$main" "main window"
expect_whole_over "$open_dialog" "open dialog" "$list" list
active_is_dialog() { xprop -root _NET_ACTIVE_WINDOW | grep -q "$(hex "$open_dialog")"; }
wait_until 10 "the open dialog has the keyboard" active_is_dialog
xdotool key Escape
wait_until 10 "Escape closes the open dialog" unmapped "$open_dialog"

# 3. Minimised and restored with the main window.
# At a scale of 2 a window the window manager moved to an odd pixel has no
# position the program can name (its positions are in units of 2 pixels):
# the list may then sit one pixel off.
docked() {
  local mx my mh lx ly
  read -r mx my _ mh <<<"$(frame "$main")"
  read -r lx ly _ <<<"$(frame "$list")"
  ((lx - mx < scale && mx - lx < scale && ly - (my + mh - 3 * scale) < scale && (my + mh - 3 * scale) - ly < scale))
}
expect_docked() {
  local mx my mh lx ly
  read -r mx my _ mh <<<"$(frame "$main")"
  read -r lx ly _ <<<"$(frame "$list")"
  docked || fail "the list at $lx,$ly is not docked at the main window's $mx,$((my + mh - 3 * scale))"
  echo "List docked at $lx,$ly under the main window at $mx,$my (height $mh)"
}
expect_docked

# 4 (while the list is open). The title strip, away from its keys, dragged
# by 120,60 in small steps as a hand does: the window manager moves the main
# window with the pointer, and the list follows.
read -r start_x start_y _ <<<"$(geometry "$main")"
grab_x=$((start_x + 200 * scale))
grab_y=$((start_y + 14 * scale))
xdotool mousemove --sync "$grab_x" "$grab_y" mousedown 1
for step in $(seq 1 12); do
  xdotool mousemove --sync $((grab_x + step * 10)) $((grab_y + step * 5))
  sleep 0.05
done
xdotool mouseup 1
# The window manager's move takes the pointer from the first motion it sees
# itself, so one step of the way may be lost: never more.
dragged() {
  local x y
  read -r x y _ <<<"$(geometry "$main")"
  ((x >= start_x + 110 && x <= start_x + 120 && y >= start_y + 55 && y <= start_y + 60))
}
wait_until 10 "the main window follows the drag from $start_x,$start_y by 120,60 (it is at $(geometry "$main"))" dragged
wait_until 10 "the list follows the dragged main window" docked
echo "Dragged by the title strip from $start_x,$start_y to $(geometry "$main" | cut -d' ' -f1-2)"
expect_docked
click mp3recorder min "$main"
wait_until 10 "the window manager hides the minimised main window" hidden_by_wm "$main"
wait_until 10 "the list goes with the main window" unmapped "$list"
echo "Minimised: main window state $(xprop -id "$main" _NET_WM_STATE | sed 's/.*= //'), list unmapped"
xdotool windowactivate "$main"
wait_until 10 "the main window is restored" viewable "$main"
wait_until 10 "the list comes back with the main window" viewable "$list"
expect_docked
expect_above "$list" list "$main" "main window"
click mp3recorder list "$main"
wait_until 10 "the list key closes the list, still counted open" unmapped "$list"

# A list closed before minimising stays closed. The tag window's opening,
# asked after the restore, shows that the restore has been handled.
click mp3recorder min "$main"
wait_until 10 "the window manager hides the minimised main window" hidden_by_wm "$main"
xdotool windowactivate "$main"
wait_until 10 "the main window is restored" viewable "$main"
click mp3recorder tag "$main"
wait_until 10 "the tag window opens" tags_shown
unmapped "$list" || fail "the list the user closed came back with the main window"

# 5. Minimised, then raised by a media controller.
click mp3recorder min "$main"
wait_until 10 "the window manager hides the minimised main window" hidden_by_wm "$main"
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.vorel_recorder /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Raise >/dev/null || fail "the player did not answer Raise"
wait_until 10 "Raise restores the main window" viewable "$main"
main_is_active() { xprop -root _NET_ACTIVE_WINDOW | grep -q "$(hex "$main")"; }
wait_until 10 "Raise makes the main window the active one" main_is_active
echo "Raised by MPRIS: main window viewable and active"
echo "PASS"
