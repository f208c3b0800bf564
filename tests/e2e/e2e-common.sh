# Shared set-up of the end-to-end scripts that drive the real program; sourced, never run alone.
# It makes a temporary program folder $dir with the built program and its images, laid out as the
# build lays out build/program, and a temporary home folder, so the program keeps its data in
# $data as it does for its user. It ends every background client whose pid is in $pids and removes
# both folders on exit, and clicks controls by the names the program writes to its control map $map.
set -euo pipefail
dir=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$dir/stdout.txt" ] && cat "$dir/stdout.txt" >&2; exit 1; }
cp "${QUARRION_PROGRAM_DIR:?}/quarrion" "$dir/"
cp -r "$QUARRION_PROGRAM_DIR/images" "$dir/"
map=$dir/map.txt
export HOME=$dir/home
unset XDG_DATA_HOME
data=$HOME/.local/share/Quarrion

# A client that stays connected for the whole test, so the X server never resets between clients.
keep_x_client() {
  printf 'keep' | xclip -quiet -selection secondary -i >/dev/null 2>&1 &
  pids+=($!)
}

wait_for() { # wait_for FILE [CONTROL]: until FILE is written (and lists CONTROL)
  for _ in $(seq 100); do
    if [ -s "$1" ] && { [ -z "${2:-}" ] || grep -q "^$2 " "$1"; }; then return 0; fi
    sleep 0.1
  done
  fail "$(basename "$1") was not written${2:+ with $2}"
}

# offer TEXT [TARGET]: another program (xclip) takes the clipboard with TEXT and serves it until
# the next owner takes over; returns once it holds the clipboard. $offer names its log, where
# served() counts the reads it answered.
offers=0
offer() {
  offers=$((offers + 1))
  offer=$dir/offer.$offers.log
  printf '%s' "$1" | xclip -verbose -selection clipboard -t "${2:-UTF8_STRING}" -i >/dev/null 2>"$offer" &
  pids+=($!)
  for _ in $(seq 200); do
    grep -q 'Waiting for selection requests' "$offer" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "xclip did not take the clipboard"
}
served() { # served LOG: how many reads of its text the xclip writing LOG has answered
  local lines
  lines=$(grep -c 'Waiting for selection request number' "$1" 2>/dev/null || true)
  echo $((${lines:-0} > 0 ? lines - 1 : 0))
}
wait_served() { # wait_served LOG N: until the xclip writing LOG has answered N reads
  for _ in $(seq 300); do
    [ "$(served "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "the clipboard was not read ($(basename "$1") answered $(served "$1") of $2 reads)"
}
wait_saved() { # wait_saved FILE TEXT: until FILE holds TEXT
  for _ in $(seq 300); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "'$2' did not reach $(basename "$1")"
}

# Starts the program with its control map; $app is its pid. Returns once the window is up.
start_program() {
  QUARRION_E2E_CONTROL_MAP="$map" "$dir/quarrion" >"$dir/stdout.txt" 2>&1 &
  app=$!
  pids+=($app)
  wait_for "$map"
}

centre() { # centre MAP CONTROL: "x y" of the control's centre
  local line
  line=$(grep -m1 "^$2 " "$1") || fail "no $2 in $(basename "$1")"
  read -r _ x y w h <<<"$line"
  echo "$((x + w / 2)) $((y + h / 2))"
}
click_in() { # click_in MAP CONTROL
  local x y
  read -r x y < <(centre "$1" "$2")
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
}
click() { # click CONTROL: a control of the main window
  click_in "$map" "$1"
}

# The id of a visible window whose title is exactly TITLE, or nothing. Titles are compared as
# bytes: xdotool's own --name pattern does not match Chinese titles outside a UTF-8 locale.
window_titled() { # window_titled TITLE
  local w
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null || true)" = "$1" ]; then
      echo "$w"
      return 0
    fi
  done
  return 0
}
