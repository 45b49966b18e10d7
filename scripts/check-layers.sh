#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming the file, the line and the include, when a source folder
# includes one above it, and naming the folder when a folder has no row in
# the table below. The layers, lowest first:
#   engine <- settings <- mainwindow <- playback <- recording <- app
# ui sits beside app: it may include what app may, but not app itself.
# sessionbus sits above app.
# program is on top and may include anything, as may tests/ and bench/.
# engine's backends (engine/pulse, files, tags, skin, x11) include engine's
# interfaces and themselves only, never each other; engine's interfaces
# include no backend. Includes are resolved as the compiler does: beside the
# including file first, then from the source root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The folders each folder may include.
declare -A allowed=(
  [engine]="engine"
  [engine/pulse]="engine engine/pulse"
  [engine/files]="engine engine/files"
  [engine/tags]="engine engine/tags"
  [engine/skin]="engine engine/skin"
  [engine/x11]="engine engine/x11"
  [settings]="engine settings"
  [mainwindow]="engine settings mainwindow"
  [playback]="engine settings mainwindow playback"
  [recording]="engine settings mainwindow playback recording"
  [app]="engine settings mainwindow playback recording app"
  [ui]="engine settings mainwindow playback recording ui"
  [sessionbus]="engine settings mainwindow playback recording app sessionbus"
)
# Folders outside the layer order: program, tests and bench may include
# anything; the rest hold no C++.
unlayered=" program tests bench skins data docs cmake scripts .ci "
# Folders whose files an include may name; anything else is not ours.
project_folders=" ${!allowed[*]} $unlayered "

# The layer a path belongs to: its first folder, or engine's backend folder.
layer_of() {
  local path=$1 top=${1%%/*}
  if [[ $top == engine && $path == engine/*/* ]]; then
    local rest=${path#engine/}
    echo "engine/${rest%%/*}"
  else
    echo "$top"
  fi
}

files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -path ./build\* -prune -o -type f -print | sed 's#^\./##'
  fi
}

failures=0
# A new folder (a top-level one, or a backend under engine/) needs a row
# above before its includes can be judged; without one it fails here rather
# than being skipped.
while IFS= read -r folder; do
  if [[ -z ${allowed[$folder]+set} && $unlayered != *" $folder "* ]]; then
    echo "$folder/: no row for this folder in the layer table of scripts/check-layers.sh" >&2
    failures=$((failures + 1))
  fi
done < <(files | grep / | while IFS= read -r path; do layer_of "$path"; done | sort -u)

while IFS= read -r file; do
  layer=$(layer_of "$file")
  [[ -n ${allowed[$layer]+set} ]] || continue
  line_number=0
  while IFS= read -r line || [[ -n $line ]]; do
    line_number=$((line_number + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    include=${BASH_REMATCH[1]}
    # Beside the including file first, as the compiler looks.
    target=$include
    beside="$(dirname "$file")/$include"
    if [[ -e $beside ]]; then
      target=$(realpath -m --relative-to="$root" "$beside")
    fi
    target_top=${target%%/*}
    [[ $target == */* && $project_folders == *" $target_top "* ]] || continue
    target_layer=$(layer_of "$target")
    if [[ " ${allowed[$layer]} " != *" $target_layer "* ]]; then
      echo "$file:$line_number: #include \"$include\": $layer may not include $target_layer (it may include: ${allowed[$layer]})" >&2
      failures=$((failures + 1))
    fi
  done <"$file"
done < <(files | grep -E '\.(h|hh|hpp|c|cc|cpp|cxx|ipp|inl)$')

if ((failures)); then
  echo "Layers: $failures include(s) or folder(s) break the layer order (see scripts/check-layers.sh)" >&2
  exit 1
fi
echo "Layers: every include goes down the layer order"
