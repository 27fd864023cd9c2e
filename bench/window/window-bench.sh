#!/usr/bin/env bash
# What the game in its window costs, measured from outside on a virtual X screen (Xvfb), for one
# game binary or for two side by side (their runs alternate, round by round).
#
#   bench/window/window-bench.sh [--rounds N] [--size WxH] [--shots DIR] GAME [OTHER_GAME]
#
# For each game and round it prints:
#   first_frame_ms  from the start of the process until the middle of the screen (the window opens
#                   centred on a black screen) shows the menu; two starts a round
#   menu_cpu        % of one core (utime + stime from /proc/PID/stat) over 10 s at the main menu
#   map_cpu         the same on the level map
#   l1_idle_cpu     the same in level 1, no input
#   l1_shots_cpu    the same in level 1 with a shot every 2 s
#   menu_rss_MiB, map_rss_MiB, l1_rss_MiB
#                   VmRSS at the end of the menu's, the map's and level 1's (with shots) 10 s
#   l24_peak_MiB    VmHWM after 60 s in level 24 (a shot every 2 s), reached through the map with
#                   a progress record in which levels 1 to 23 are won
# and at the end the medians of each game and, with two games, the ratios OTHER / GAME.
# The window opens at its design size (584 x 853); --size resizes it once the menu shows (as a
# player dragging its corner would; the game's screen size stays the one it opened with).
#
# Each run has a fresh progress folder (XDG_DATA_HOME) and SDL's dummy sound driver (the music
# is mixed as on a player's machine, nothing is played). Needs Xvfb, xdotool, a C compiler and
# libx11 (scripts/install-deps.sh's developer tools); --shots saves a picture of each screen
# measured (ImageMagick's import) to check that the clicks reached it.
set -euo pipefail

rounds=3
shots=""
size=584x853
games=()
while (($#)); do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --shots) shots="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    -h | --help) sed -n '2,25p' "$0"; exit 0 ;;
    *) games+=("$(realpath "$1")"); shift ;;
  esac
done
if ((${#games[@]} < 1 || ${#games[@]} > 2)); then
  echo "usage: $0 [--rounds N] [--size WxH] [--shots DIR] GAME [OTHER_GAME]" >&2
  exit 2
fi
for g in "${games[@]}"; do [[ -x "$g" ]] || { echo "not a program: $g" >&2; exit 2; }; done
if [[ -n "$shots" ]]; then mkdir -p "$shots"; fi

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
start_workspace window-bench

cc -O2 -o "$work/first-pixel" "$here/first-pixel.c" -lX11

WIN_W=${size%x*}
WIN_H=${size#*x}
if ! [[ "$WIN_W" =~ ^[0-9]+$ && "$WIN_H" =~ ^[0-9]+$ ]]; then echo "bad --size: $size" >&2; exit 2; fi
# A screen with room for the window at its design size (584 x 853) and at --size, black where
# the window is not.
SCREEN_W=$((WIN_W + 200 > 1600 ? WIN_W + 200 : 1600))
SCREEN_H=$((WIN_H + 200 > 1200 ? WIN_H + 200 : 1200))
start_xvfb "$SCREEN_W" "$SCREEN_H" 90 130

# The window opens centred at 584 x 853; with --size it is then resized and moved to the
# screen's corner. Stage coordinates to the screen's:
if [[ "$size" == 584x853 ]]; then
  WIN_X=$(((SCREEN_W - 584) / 2))
  WIN_Y=$(((SCREEN_H - 853) / 2))
else
  WIN_X=0
  WIN_Y=0
fi
click() {
  xdotool mousemove $((WIN_X + $1 * WIN_W / 584)) $((WIN_Y + $2 * WIN_H / 853)) click 1
}
shot() { if [[ -n "$shots" ]]; then import -window root -crop "${size}+$WIN_X+$WIN_Y" "$shots/$1.png"; fi; }
resize_window() {
  if [[ "$size" == 584x853 ]]; then return 0; fi
  local win
  win=$(xdotool search --sync --pid "$game_pid" | head -1)
  xdotool windowmove "$win" 0 0 windowsize "$win" "$WIN_W" "$WIN_H"
  sleep 1
}

ticks_per_s=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# MiB of a line of /proc/PID/status (VmRSS, VmHWM).
mib() { awk -v k="$2:" '$1 == k {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# % of one core the game used over `seconds`, running `every`-second actions meanwhile.
cpu_over() {
  local pid=$1 seconds=$2 action=${3:-}
  local t0 c0 t1 c1
  t0=$(date +%s%N); c0=$(cpu_ticks "$pid")
  local end=$((t0 + seconds * 1000000000)) k=0
  while (($(date +%s%N) < end)); do
    if [[ -n "$action" ]]; then
      $action $k
      k=$((k + 1))
      sleep 2
    else
      sleep 0.5
    fi
  done
  t1=$(date +%s%N); c1=$(cpu_ticks "$pid")
  awk -v c="$((c1 - c0))" -v hz="$ticks_per_s" -v ns="$((t1 - t0))" 'BEGIN {printf "%.1f", 100 * c / hz / (ns / 1e9)}'
}
shoot() { click $((200 + ($1 % 3) * 90)) 300; }

# Starts the game on a fresh progress folder (seeded when $2 is given); sets game_pid and
# first_ms (the time to the first picture).
start_game() {
  local game=$1 seed=${2:-}
  rm -rf "$work/data"
  mkdir -p "$work/data/frostpop"
  if [[ -n "$seed" ]]; then printf '%s\n' "$seed" >"$work/data/frostpop/progress2.json"; fi
  local out
  out=$(XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy FROSTPOP_TRACE_FRAMES= \
    "$work/first-pixel" 20 "$game" 2>>"$work/game.log") || true
  game_pid=${out%% *}
  first_ms=${out##* }
}
stop_game() {
  kill "$game_pid" 2>/dev/null || true
  for _ in $(seq 50); do if ! kill -0 "$game_pid" 2>/dev/null; then break; fi; sleep 0.1; done
  kill -9 "$game_pid" 2>/dev/null || true
  game_pid=""
}

# Stage positions of what the runs press (see the harness's pictures of these screens).
MENU_PLAY="292 420"
MAP_L1="102 768"
PRELEVEL_PLAY="292 580"
MAP_L24="295 675"  # the map scrolled to level 24

# Levels 1 to 23 won: the map opens scrolled to level 24.
seed24='{"topScores": {"l1": 10'
for i in $(seq 2 23); do seed24+=", \"l$i\": 10"; done
seed24+='}, "gameCoin": 6}'

declare -A results
record() { results["$1|$2"]+="$3 "; printf '  %-14s %s\n' "$2" "$3"; }

run_once() {
  local gi=$1 round=$2 game=${games[$1]}
  echo "game $((gi + 1)) round $round: $game"
  start_game "$game"
  record "$gi" first_frame_ms "$first_ms"
  resize_window
  sleep 3
  shot "r$round-g$gi-menu"
  record "$gi" menu_cpu "$(cpu_over "$game_pid" 10)"
  record "$gi" menu_rss_MiB "$(mib "$game_pid" VmRSS)"
  click $MENU_PLAY
  sleep 3
  shot "r$round-g$gi-map"
  record "$gi" map_cpu "$(cpu_over "$game_pid" 10)"
  record "$gi" map_rss_MiB "$(mib "$game_pid" VmRSS)"
  click $MAP_L1
  sleep 5
  click $PRELEVEL_PLAY
  sleep 3
  shot "r$round-g$gi-l1"
  record "$gi" l1_idle_cpu "$(cpu_over "$game_pid" 10)"
  record "$gi" l1_shots_cpu "$(cpu_over "$game_pid" 10 shoot)"
  record "$gi" l1_rss_MiB "$(mib "$game_pid" VmRSS)"
  shot "r$round-g$gi-l1-shots"
  stop_game

  start_game "$game" "$seed24"
  record "$gi" first_frame_ms "$first_ms"
  resize_window
  sleep 2
  click $MENU_PLAY
  sleep 3
  shot "r$round-g$gi-map24"
  click $MAP_L24
  sleep 5
  click $PRELEVEL_PLAY
  sleep 1
  shot "r$round-g$gi-l24"
  cpu_over "$game_pid" 60 shoot >/dev/null
  shot "r$round-g$gi-l24-60s"
  record "$gi" l24_peak_MiB "$(mib "$game_pid" VmHWM)"
  stop_game
}



for round in $(seq 1 "$rounds"); do
  # Alternate who goes first, so a drift of the machine's load falls on both.
  if ((${#games[@]} == 2 && round % 2 == 0)); then order="1 0"; else order="0 1"; fi
  for gi in $order; do if ((gi < ${#games[@]})); then run_once "$gi" "$round"; fi; done
done

median() { tr ' ' '\n' | awk 'NF' | sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo
printf '%-16s' "median"
for gi in "${!games[@]}"; do printf '%14s' "game $((gi + 1))"; done
if ((${#games[@]} == 2)); then printf '%10s' "2 / 1"; fi
echo
for name in first_frame_ms menu_cpu map_cpu l1_idle_cpu l1_shots_cpu menu_rss_MiB map_rss_MiB l1_rss_MiB \
  l24_peak_MiB; do
  printf '%-16s' "$name"
  ms=()
  for gi in "${!games[@]}"; do
    m=$(echo "${results["$gi|$name"]:-}" | median)
    ms+=("$m")
    printf '%14s' "$m"
  done
  if ((${#games[@]} == 2)); then
    awk -v a="${ms[0]}" -v b="${ms[1]}" 'BEGIN {if (a > 0) printf "%10.2f", b / a; else printf "%10s", "-"}'
  fi
  echo
done
for gi in "${!games[@]}"; do echo "game $((gi + 1)): ${games[$gi]}"; done
