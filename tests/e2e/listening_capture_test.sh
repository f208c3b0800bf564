#!/usr/bin/env bash
# The real program in a temporary program folder listens to the real X11 clipboard: another
# program (xclip) writes three different texts and then the same text twice more; the text box,
# read back from its auto-save file record.txt, holds exactly the three captures in order.
source "$(dirname "$0")/e2e-common.sh"

# xclip serves the selection until another owner takes it; keep each one's pid to end it.
copy() {
  printf '%s' "$1" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.6
}

copy "on the clipboard before listening"
start_program
click "ctrl_multiSource#1" # " 文本捕获 "
click ctrl_butStart
sleep 0.5

copy "第一段 alpha"
copy "第二段 beta"
copy "第三段 gamma"
copy "第三段 gamma"
copy "第三段 gamma"
sleep 0.5

python3 - "$data/record.txt" <<'PY'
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
