#!/usr/bin/env bash
# The start-up read-me in the real program: shown when readme.txt lies beside the program; closed
# with "不再显示本窗口" ticked, the choice is kept as meread.txt in the user's data folder (the
# program's folder is laid out as build/program, which keeps no data), and the read-me is not
# shown at the next start. The second
# start also opens the settings dialog and the About window from the toolbar.
# QUARRION_E2E_SHOTS=DIR keeps a screenshot of each of the three windows there.
set -euo pipefail
[ -n "${E2E_TRACE:-}" ] && set -x
program_dir=${QUARRION_PROGRAM_DIR:?}
source_dir=${QUARRION_SOURCE_DIR:?}
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/program.log" ] && cat "$work/program.log" >&2; exit 1; }

folder=$work/program
mkdir -p "$folder"
cp "$program_dir/quarrion" "$folder/"
[ -d "$program_dir/images" ] && cp -r "$program_dir/images" "$folder/"
cp "$source_dir/assets/readme.txt" "$folder/readme.txt"
map=$work/controls.txt
export HOME=$work/home
unset XDG_DATA_HOME
data=$HOME/.local/share/Quarrion

start() {
  rm -f "$map"
  QUARRION_E2E_CONTROL_MAP=$map "$folder/quarrion" >>"$work/program.log" 2>&1 </dev/null &
  pid=$!
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
# find_window NAME: our visible windows whose title is exactly NAME (xdotool's own regular
# expressions do not take these Chinese titles reliably).
find_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" --name '.' 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null || true)" = "$1" ] && echo "$w"
  done
  return 0
}
wait_window() {
  for _ in $(seq 150); do
    local id
    id=$(find_window "$1" | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for '$1'"
    sleep 0.2
  done
  fail "window '$1' did not appear"
}
wait_gone() {
  for _ in $(seq 100); do
    [ -z "$(find_window "$1")" ] && return 0
    sleep 0.2
  done
  fail "window '$1' did not close"
}
wait_map() {
  for _ in $(seq 150); do
    [ -s "$map" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its main window was ready"
    sleep 0.2
  done
  fail "the main window did not appear"
}
# click_control NAME: a click in the middle of a control of the main window.
click_control() {
  read -r _ x y w h < <(grep "^$1 " "$map") || fail "control $1 not in the map"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
shot() {
  if [ -n "${QUARRION_E2E_SHOTS:-}" ]; then
    mkdir -p "$QUARRION_E2E_SHOTS"
    sleep 0.5
    import -window root "$QUARRION_E2E_SHOTS/$1.png"
  fi
}
geometry() { # geometry WINDOW: sets X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# ---- first start: the read-me comes first, the main window only after it closes --------------
start
readme_window=$(wait_window "“Quarrion”说明")
sleep 0.5
[ ! -s "$map" ] || fail "the main window was built while the read-me was open"
shot readme
geometry "$readme_window"
# The bottom row is inset 90 pixels: the check box at its left end, "关闭" at its right end.
xdotool mousemove $((X + 90 + 8)) $((Y + HEIGHT - 25)) click 1
sleep 0.3
xdotool mousemove $((X + WIDTH - 90 - 30)) $((Y + HEIGHT - 25)) click 1
wait_gone "“Quarrion”说明"
wait_map
[ -f "$data/meread.txt" ] || fail "meread.txt was not made in the data folder"
cmp "$source_dir/assets/readme.txt" "$data/meread.txt" || fail "meread.txt is not the read-me"
cmp "$source_dir/assets/readme.txt" "$folder/readme.txt" || fail "the shipped readme.txt was changed"
[ ! -e "$folder/meread.txt" ] || fail "the program's folder was written to"
stop

# ---- second start: straight to the main window ----------------------------------------------
start
wait_map
[ -z "$(find_window "“Quarrion”说明")" ] || fail "the read-me showed again"

click_control ctrl_butSetup
setup_window=$(wait_window "软件设置")
shot setup
# Escape closes it like "取消".
xdotool windowfocus "$setup_window" key Escape
wait_gone "软件设置"

click_control ctrl_butAbout
about_window=$(wait_window "关于...")
shot about
geometry "$about_window"
# "关闭" at (230, 305), 77 x 30 inside the window.
xdotool mousemove $((X + 230 + 38)) $((Y + 305 + 15)) click 1
wait_gone "关于..."
kill -0 "$pid" 2>/dev/null || fail "the program ended"
stop
echo "readme e2e: ok"
