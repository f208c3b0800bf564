#!/usr/bin/env bash
# Text mode in the real program: with "支持格式文本" on, HTML copied by another program (xclip,
# target text/html) is cleaned to text, numbered with a typed number style and appended to the
# text box; the box is read back from its auto-save file record.txt.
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

# A client that stays connected for the whole test, so the X server never resets between clients.
printf 'keep' | xclip -quiet -selection secondary -i >/dev/null 2>&1 &
pids+=($!)

copy() { # copy TARGET TEXT: xclip serves it until another owner takes the clipboard
  printf '%s' "$2" | xclip -selection clipboard -t "$1" -quiet >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.8
}

QUARRION_E2E_CONTROL_MAP="$dir/map.txt" "$dir/quarrion" >"$dir/stdout.txt" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$dir/map.txt" ] && break; sleep 0.1; done
[ -s "$dir/map.txt" ] || { echo "the window did not come up"; cat "$dir/stdout.txt"; exit 1; }

click() { # the centre of a control of the map
  read -r _ x y w h < <(grep -m1 "^$1 " "$dir/map.txt")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  sleep 0.3
}
click ctrl_chkFormatText
click "ctrl_multiSource#1" # " 文本捕获 "
# The map is written again once the text tab shows; a typed number style with "1" in it numbers
# each capture.
for _ in $(seq 50); do grep -q "^ctrl_comIndexModel " "$dir/map.txt" && break; sleep 0.1; done
grep -q "^ctrl_comIndexModel " "$dir/map.txt" || { echo "the map did not follow the tab"; exit 1; }
click ctrl_comIndexModel
xdotool key ctrl+a
xdotool type --delay 50 '(1) '
sleep 0.2
click ctrl_butStart
sleep 0.5

copy text/html '<h2>Title</h2><p>first <b>alpha</b></p><script>var x = 1;</script>'
copy text/html '<html><head><title>t</title></head><body><div>Tom &amp; Jerry</div></body></html>'
sleep 0.5

python3 - "$dir/record.txt" <<'PY'
import sys
data = open(sys.argv[1], encoding="utf-8", newline="").read()
assert "\r\n" in data, f"line feeds are not written as CR LF: {data!r}"
text = data.replace("\r\n", "\n")
expected = "(1) Title\nfirst alpha\n(2) Tom &amp; Jerry\n"
assert text.startswith(expected), f"unexpected text box: {text!r}"
assert "var x" not in text and "<" not in text, f"markup left in the text box: {text!r}"
print("1 passed, 0 failed")
PY
