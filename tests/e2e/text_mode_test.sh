#!/usr/bin/env bash
# Text mode in the real program: with "支持格式文本" on, HTML copied by another program (xclip,
# target text/html) is cleaned to text, numbered with a typed number style and appended to the
# text box; the box is read back from its auto-save file record.txt.
source "$(dirname "$0")/e2e-common.sh"
keep_x_client

offer "on the clipboard before listening"
start_program
click ctrl_chkFormatText
click "ctrl_multiSource#1" # " 文本捕获 "
# The map is written again once the text tab shows; a typed number style with "1" in it numbers
# each capture.
wait_for "$map" ctrl_comIndexModel
click ctrl_comIndexModel
xdotool key ctrl+a
xdotool type --delay 50 '(1) '
sleep 0.2
reads=$(served "$offer")
click ctrl_butStart
# The poller reads what is on the clipboard as its starting point: a copy after that is a change.
wait_served "$offer" $((reads + 1))

offer '<h2>Title</h2><p>first <b>alpha</b></p><script>var x = 1;</script>' text/html
wait_saved "$data/record.txt" "first alpha"
offer '<html><head><title>t</title></head><body><div>Tom &amp; Jerry</div></body></html>' text/html
wait_saved "$data/record.txt" "Tom & Jerry"

python3 - "$data/record.txt" <<'PY'
import sys
data = open(sys.argv[1], encoding="utf-8", newline="").read()
assert "\r\n" in data, f"line feeds are not written as CR LF: {data!r}"
text = data.replace("\r\n", "\n")
expected = "(1) Title\nfirst alpha\n(2) Tom & Jerry\n"
assert text.startswith(expected), f"unexpected text box: {text!r}"
assert "var x" not in text and "<" not in text, f"markup left in the text box: {text!r}"
print("1 passed, 0 failed")
PY
