#!/usr/bin/env bash
# The rule manager in the real program: "筛选" on the toolbar opens it, "添加" opens the editor, a
# rule is typed in with xdotool and saved, and "关闭窗口" answered "是" stores the order. The
# rule is then read from system.db with the sqlite3 client, a reader that is not ours.
# With QUARRION_E2E_SHOTS set to a folder, screenshots of both windows are left there.
source "$(dirname "$0")/e2e-common.sh"
start_program

type_into() { # type_into MAP CONTROL TEXT
  click_in "$1" "$2"
  xdotool type --delay 20 "$3"
  sleep 0.2
}
shot() { # shot NAME
  if [ -n "${QUARRION_E2E_SHOTS:-}" ]; then
    mkdir -p "$QUARRION_E2E_SHOTS"
    import -window root "$QUARRION_E2E_SHOTS/$1.png"
  fi
}
window_of() { # window_of TITLE: the id of the visible window with that title, waiting for it
  for _ in $(seq 50); do
    local id
    id=$(window_titled "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
gone() { # gone TITLE: waits until no visible window has that title; false if one stays
  for _ in $(seq 50); do
    [ -z "$(window_titled "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

click ctrl_butScreen
wait_for "$map.screenManager"
window_of "链接筛选规则管理窗口" >/dev/null || fail "the manager did not open"
before=$(sqlite3 "$data/system.db" "SELECT COUNT(*) FROM screen")
shot manager

click_in "$map.screenManager" ctrl_butAdd
wait_for "$map.screenEditer"
window_of "添加链接筛选规则" >/dev/null || fail "the editor did not open"
type_into "$map.screenEditer" str_textName "E2E rule"
type_into "$map.screenEditer" ctrl_textExpression 'https://e2e.example.com/s/*'
type_into "$map.screenEditer" ctrl_comExtractionCode 'code|pwd'
type_into "$map.screenEditer" ctrl_textNote 'say "hi" and it'"'"'s \d'
shot editor
click_in "$map.screenEditer" ctrl_butOK
gone "添加链接筛选规则" || fail "the editor stayed open"
shot manager-after-add

click_in "$map.screenManager" ctrl_butClose
question=$(window_of "筛选信息排序") || fail "closing did not ask about the order"
eval "$(xdotool getwindowgeometry --shell "$question")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + 10))
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Return # the default answer: 是
gone "链接筛选规则管理窗口" || fail "the manager stayed open"

count=$(sqlite3 "$data/system.db" "SELECT COUNT(*) FROM screen")
[ "$count" -eq $((before + 1)) ] || fail "expected $((before + 1)) rules, found $count"
row=$(sqlite3 -separator '|' "$data/system.db" \
  "SELECT name,expression,extraction,excLocat,pwLocat,remarks,domain,note,sort FROM screen ORDER BY sort DESC LIMIT 1")
expected="E2E rule|https://e2e.example.com/s/*|code|pwd|0|0|0||say \"hi\" and it's \\d|$count"
[ "$row" = "$expected" ] || fail "stored rule: '$row', expected '$expected'"
sorts=$(sqlite3 "$data/system.db" "SELECT group_concat(sort, ',') FROM (SELECT sort FROM screen ORDER BY sort)")
[ "$sorts" = "$(seq -s, 1 "$count")" ] || fail "the order was not saved: $sorts"
echo "1 passed, 0 failed"
