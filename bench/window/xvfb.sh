# Sourced by the scripts that drive the game in a window.
#
# start_workspace NAME makes a scratch folder $work (/tmp/frostpop-NAME-*) and, on exit, kills the
# game ($game_pid) and the X screen ($xvfb_pid) when they run and removes the folder.
start_workspace() {
  work="$(mktemp -d "/tmp/frostpop-$1-XXXXXX")"
  xvfb_pid=""
  game_pid=""
  trap cleanup_workspace EXIT
}
cleanup_workspace() {
  if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}

# start_xvfb W H FIRST LAST starts a virtual X screen of W x H on the first free display number
# from FIRST to LAST, sets DISPLAY and xvfb_pid (killed on exit) and writes Xvfb's output to
# $work/xvfb.log.
start_xvfb() {
  local width="$1" height="$2" first="$3" last="$4" n display=""
  for n in $(seq "$first" "$last"); do
    if [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]]; then continue; fi
    Xvfb ":$n" -screen 0 "${width}x${height}x24" -br -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do if [[ -e "/tmp/.X11-unix/X$n" ]]; then break; fi; sleep 0.1; done
    if kill -0 "$xvfb_pid" 2>/dev/null; then display=":$n"; break; fi
    xvfb_pid=""
  done
  [[ -n "$display" ]] || { echo "no X screen could be started" >&2; exit 1; }
  export DISPLAY="$display"
}
