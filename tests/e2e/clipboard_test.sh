#!/usr/bin/env bash
# The X11 clipboard backend against a real X server and a clipboard client that is not ours (xclip):
# plain text and HTML in, our text out, a 10 MB text both ways, change notification.
set -euo pipefail
probe=${QUARRION_BINARY_DIR:?}/clipboard_probe
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# xclip keeps serving in the background until another program takes the clipboard; it is ready
# once the previous xclip has exited (it lost the clipboard) and the new target is on offer.
last_xclip=
put() { # put TARGET FILE
  xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
  local pid=$!
  pids+=($pid)
  for _ in $(seq 100); do
    if [ -z "$last_xclip" ] || ! kill -0 "$last_xclip" 2>/dev/null; then
      if xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx "$1"; then
        last_xclip=$pid
        return 0
      fi
    fi
    sleep 0.1
  done
  fail "xclip did not take the clipboard"
}

# A client that stays connected for the whole test: an X server with no clients left resets,
# and a connection attempted during the reset fails. A desktop always has clients.
printf 'keep' | xclip -quiet -selection secondary -i >/dev/null 2>&1 &
pids+=($!)

"$probe" selftest
"$probe" hung-owner

# Plain text with Chinese, an astral character, tabs and line ends.
printf '链接：https://pan.example.cn/s/1abc 提取码：x9k2\r\n第二行\t𠀀 end' >"$work/text.txt"
put UTF8_STRING "$work/text.txt"
"$probe" read-text >"$work/got.txt"
cmp "$work/text.txt" "$work/got.txt" || fail "plain text differs"
# With formatted text preferred and no HTML on offer, the plain text.
"$probe" read-html >"$work/got.txt"
cmp "$work/text.txt" "$work/got.txt" || fail "plain text (formatted preferred) differs"

# A text with a zero character inside is read whole: only the Windows format ends at its terminator.
printf 'before\0after 后' >"$work/zero.txt"
put UTF8_STRING "$work/zero.txt"
"$probe" read-text >"$work/got.txt"
cmp "$work/zero.txt" "$work/got.txt" || fail "a text with a zero character is cut: $(od -c "$work/got.txt" | head -2)"

# HTML: the fragment exactly, Chinese intact.
printf '<p>第<b>一</b>章 <a href="https://x.cn/s/1">链接</a> 密码：7788</p>' >"$work/frag.html"
put text/html "$work/frag.html"
"$probe" read-html >"$work/got.html"
cmp "$work/frag.html" "$work/got.html" || fail "html fragment differs: $(cat "$work/got.html")"
# Plain read of an HTML-only clipboard: no text on offer.
[ -z "$("$probe" read-text)" ] || fail "plain read of an html-only clipboard is not empty"

# A browser-style document with its own fragment markers and a charset meta tag.
printf '<meta charset="utf-8"><html><body><!--StartFragment--><i>斜体</i><!--EndFragment--></body></html>' >"$work/doc.html"
put text/html "$work/doc.html"
[ "$("$probe" read-html)" = "<i>斜体</i>" ] || fail "fragment markers not honoured"

# Our write, read back by xclip; the probe serves until xclip takes the clipboard over.
printf '序号\t链接\r\n1\thttps://x.cn/s/1 汉字' >"$work/mine.txt"
"$probe" write "$work/mine.txt" 30 >"$work/ready" &
writer=$!; pids+=($writer)
for _ in $(seq 50); do grep -q ready "$work/ready" 2>/dev/null && break; sleep 0.1; done
xclip -selection clipboard -o >"$work/got.txt"
cmp "$work/mine.txt" "$work/got.txt" || fail "xclip read of our text differs"
[ "$(xclip -selection clipboard -o -t STRING 2>/dev/null || true)" != "$(cat "$work/mine.txt")" ] ||
  fail "STRING offered for text Latin-1 cannot hold"
printf 'next' >"$work/next.txt"
put UTF8_STRING "$work/next.txt"
wait "$writer" || fail "the probe did not notice losing the clipboard"

# 10 MB both ways (INCR transfers).
python3 -c "
import sys
line = '第%07d行 https://pan.example.cn/s/abcdefgh 提取码：wxyz\n'
sys.stdout.write(''.join(line % i for i in range(160000)))
" >"$work/big.txt"
size=$(stat -c %s "$work/big.txt")
[ "$size" -ge 10000000 ] || fail "big text is only $size bytes"
put UTF8_STRING "$work/big.txt"
"$probe" read-text >"$work/got.txt"
cmp "$work/big.txt" "$work/got.txt" || { head -c 200 "$work/got.txt" >&2; fail "10 MB read differs"; }

"$probe" write "$work/big.txt" 60 >"$work/ready2" &
writer=$!; pids+=($writer)
for _ in $(seq 100); do grep -q ready "$work/ready2" 2>/dev/null && break; sleep 0.1; done
xclip -selection clipboard -o >"$work/got.txt"
cmp "$work/big.txt" "$work/got.txt" || fail "10 MB write differs"
put UTF8_STRING "$work/next.txt"
wait "$writer" || true

# Change notification: an idle clipboard does not wake the watcher; a new owner does.
"$probe" watch 10 >"$work/ready3" &
watcher=$!; pids+=($watcher)
for _ in $(seq 50); do grep -q ready "$work/ready3" 2>/dev/null && break; sleep 0.1; done
sleep 0.3
kill -0 "$watcher" || fail "watcher woke without a change"
put UTF8_STRING "$work/text.txt"
wait "$watcher" || fail "watcher missed the change"

echo "clipboard e2e ok"
