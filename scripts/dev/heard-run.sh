#!/usr/bin/env bash
# What the game sends to the sound card on one scripted walk through its screens: the game in a
# window on a virtual X screen (Xvfb), on SDL's disk audio driver, clicked by xdotool at fixed
# times. Writes the raw output (16-bit stereo at 44.1 kHz) and, next to it, the times of the
# clicks from the start of the game.
#
#   scripts/dev/heard-run.sh GAME OUT.raw
#
# The walk: menu 3 s; sound switch off, 1.5 s; on, 2 s; play: the map 4 s; level 1: the
# pre-level screen 5 s; play: level 1, 3 s, then a shot every 2 s (4 shots); pause 1.5 s;
# restart: the pre-level screen 4.5 s; play: level 1, 3 s, a shot, 2 s; pause 1.5 s; to the
# map 3 s; home: the menu 3 s; quit. About 47 s; the clicks' times in the sound go to
# OUT.raw.clicks ("seconds what", one a line). scripts/dev/heard-check.py reads
# both. Needs Xvfb and xdotool (scripts/install-deps.sh's developer tools).
set -euo pipefail

if (($# != 2)); then
  echo "usage: $0 GAME OUT.raw" >&2
  exit 2
fi
game="$(realpath "$1")"
out="$(realpath -m "$2")"
[[ -x "$game" ]] || { echo "not a program: $game" >&2; exit 2; }

# shellcheck source=../../bench/window/xvfb.sh
source "$(cd "$(dirname "$0")" && pwd)/../../bench/window/xvfb.sh"
start_workspace heard

SCREEN_W=1600
SCREEN_H=1200
start_xvfb "$SCREEN_W" "$SCREEN_H" 140 180

# The window opens centred at its design size, 584 x 853.
WIN_X=$(((SCREEN_W - 584) / 2))
WIN_Y=$(((SCREEN_H - 853) / 2))
# Where the sound was when the click was made: the disk driver writes each buffer (23 ms) as
# it is played, so the file's length is the time on the sound's clock.
now() { awk -v b="$(stat -c %s "$out" 2>/dev/null || echo 0)" 'BEGIN {printf "%.3f", b / 4 / 44100}'; }
click() {
  xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)) click 1
  echo "$(now) $3" >>"$out.clicks"
}

rm -f "$out" "$out.clicks"
mkdir -p "$work/data/frostpop"
XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" "$game" 2>"$work/game.log" &
game_pid=$!

sleep 3
click 200 640 "sound switch off"
sleep 1.5
click 200 640 "sound switch on"
sleep 2
click 292 420 "menu to map"
sleep 4
click 102 768 "map to pre-level"
sleep 5
click 292 580 "pre-level to level"
sleep 3
for k in 0 1 2 3; do
  click $((200 + (k % 3) * 90)) 300 "shot"
  sleep 2
done
click 36 36 "pause"
sleep 1.5
click 232 450 "restart to pre-level"
sleep 4.5
click 292 580 "pre-level to level"
sleep 3
click 290 300 "shot"
sleep 2
click 36 36 "pause"
sleep 1.5
click 352 450 "level to map"
sleep 3
click 44 46 "map to menu"
sleep 3
echo "$(now) quit" >>"$out.clicks"
kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=""
if [[ -s "$work/game.log" ]]; then sed 's/^/game: /' "$work/game.log" >&2; fi
echo "$(stat -c %s "$out") bytes in $out"
