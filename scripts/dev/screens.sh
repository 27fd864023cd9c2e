#!/usr/bin/env bash
# Renders every screen of the game through the harness into a folder of PNGs, to compare two
# builds picture by picture (scripts/dev/compare-shots.py):
#
#   scripts/dev/screens.sh BUILD_DIR OUT_DIR [SIZE ...]      (default sizes 584x853 1080x1577)
#
# For each size: the menu, map, pre-level, end and intro screens; the play screen of every
# level l1..l40 after 40 frames; the pause panel (its button pressed) of every fourth level.
set -euo pipefail
build="$1"
out="$2"
shift 2
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(584x853 1080x1577)
harness="$build/tools/harness/frostpop-harness"
mkdir -p "$out"
jobs=()
for size in "${sizes[@]}"; do
  for screen in menu map loading end intro; do
    "$harness" --size "$size" --seed 1 --screen "$screen" --run "wait 1.5s; shot $out/$screen-$size.png" >/dev/null &
  done
  for n in $(seq 1 40); do
    "$harness" --size "$size" --seed 1 --level "l$n" --run "wait 40; shot $out/l$n-$size.png" >/dev/null &
    if ((n % 4 == 0)); then
      "$harness" --size "$size" --seed 1 --level "l$n" --run "wait 40; click 35 35; wait 1.5s; shot $out/pause-l$n-$size.png" >/dev/null &
    fi
    if ((n % 8 == 0)); then wait; fi
  done
  wait
done
ls "$out" | wc -l
