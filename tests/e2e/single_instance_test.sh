#!/usr/bin/env bash
# One running program per data folder: a second start on the folder says the program is already
# running and ends, leaving the first one and its auto-save file alone; after the first one is
# killed (its lock left behind), the next start runs normally.
set -euo pipefail
[ -n "${E2E_TRACE:-}" ] && set -x
root=${QUARRION_SOURCE_DIR:?}
source "$root/tests/e2e/e2e-common.sh"
keep_x_client

start_program
first=$app
click "ctrl_multiSource#1"
printf '第一个程序捕获的文字' | xclip -selection clipboard -i
click ctrl_butCapture
wait_saved "$data/record.txt" '第一个程序捕获的文字'
cp "$data/record.txt" "$data/record.before"

"$dir/quarrion" >"$dir/second.txt" 2>&1 &
second=$!
pids+=($second)
box=
for _ in $(seq 100); do
  box=$(window_titled "Quarrion")
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the second start showed no message"
sleep 0.5
kill -0 "$second" 2>/dev/null || fail "the second start ended before its message was answered: $(cat "$dir/second.txt")"
# No window manager gives the box the focus: a click on it does, then Return answers it.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1
sleep 0.3
xdotool key Return
for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second start did not end"
wait "$second" || fail "the second start ended with an error"
kill -0 "$first" 2>/dev/null || fail "the first program is gone"
cmp "$data/record.txt" "$data/record.before" || fail "record.txt changed"

# A crash leaves the lock behind; it must not keep the next start out.
kill -9 "$first"
wait "$first" 2>/dev/null || true
[ -e "$data/.quarrion.lock" ] || fail "no lock file was left to test with"
rm -f "$map"
start_program
kill -0 "$app" 2>/dev/null || fail "the start after a crash did not run"
echo "single instance ok"
