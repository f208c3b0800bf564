#!/usr/bin/env bash
# The real program in a temporary program folder listens to the real X11 clipboard: another
# program (xclip) writes three different texts and then the same text twice more; the text box,
# read back from its auto-save file record.txt, holds exactly the three captures in order.
set -euo pipefail
dir=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
cp "$QUARRION_PROGRAM_DIR/quarrion" "$dir/"
cp -r "$QUARRION_PROGRAM_DIR/images" "$dir/"

# xclip serves the selection until another owner takes it; keep each one's pid to end it.
copy() {
  printf '%s' "$1" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.6
}

copy "on the clipboard before listening"
QUARRION_E2E_CONTROL_MAP="$dir/map.txt" "$dir/quarrion" >"$dir/stdout.txt" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$dir/map.txt" ] && break; sleep 0.1; done
[ -s "$dir/map.txt" ] || { echo "the window did not come up"; cat "$dir/stdout.txt"; exit 1; }

click() { # the centre of a control of the map
  read -r _ x y w h < <(grep -m1 "^$1 " "$dir/map.txt")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  sleep 0.3
}
click "ctrl_multiSource#1" # " 文本捕获 "
click ctrl_butStart
sleep 0.5

copy "第一段 alpha"
copy "第二段 beta"
copy "第三段 gamma"
copy "第三段 gamma"
copy "第三段 gamma"
sleep 0.5

python3 - "$dir/record.txt" <<'PY'
import sys
data = open(sys.argv[1], encoding="utf-8").read()
parts = ["第一段 alpha", "第二段 beta", "第三段 gamma"]
positions = [data.find(p) for p in parts]
assert all(p >= 0 for p in positions), f"missing capture in {data!r}"
assert positions == sorted(positions), f"captures out of order in {data!r}"
assert data.count("gamma") == 1, f"repeated text captured again: {data!r}"
assert "before listening" not in data, f"the text present at start was captured: {data!r}"
print("1 passed, 0 failed")
PY
