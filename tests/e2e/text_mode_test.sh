#!/usr/bin/env bash
# Text mode in the real program: with "支持格式文本" on, HTML copied by another program (xclip,
# target text/html) is cleaned to text, numbered with a typed number style and appended to the
# text box; the box is read back from its auto-save file record.txt.
source "$(dirname "$0")/e2e-common.sh"
keep_x_client

copy() { # copy TARGET TEXT: xclip serves it until another owner takes the clipboard
  printf '%s' "$2" | xclip -selection clipboard -t "$1" -quiet >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.8
}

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
click ctrl_butStart
sleep 0.5

copy text/html '<h2>Title</h2><p>first <b>alpha</b></p><script>var x = 1;</script>'
copy text/html '<html><head><title>t</title></head><body><div>Tom &amp; Jerry</div></body></html>'
sleep 0.5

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
