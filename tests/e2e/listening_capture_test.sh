#!/usr/bin/env bash
# The real program in a temporary program folder listens to the real X11 clipboard: another
# program (xclip) writes three different texts, the same text twice more and a last new one; the
# text box, read back from its auto-save file record.txt, holds the captures in order and the
# repeated text once.
source "$(dirname "$0")/e2e-common.sh"

offer "on the clipboard before listening"
start_program
click "ctrl_multiSource#1" # " 文本捕获 "
reads=$(served "$offer")
click ctrl_butStart
# The poller reads what is on the clipboard as its starting point: a copy after that is a change.
wait_served "$offer" $((reads + 1))

for text in "第一段 alpha" "第二段 beta" "第三段 gamma"; do
  offer "$text"
  wait_saved "$data/record.txt" "$text"
done
# The same text twice more, each read by the poller; a new text captured after them shows that
# the poller is past both.
for _ in 1 2; do
  offer "第三段 gamma"
  wait_served "$offer" 1
done
offer "哨兵 sentinel"
wait_saved "$data/record.txt" "哨兵 sentinel"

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
