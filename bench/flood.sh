#!/usr/bin/env bash
# The window under a clipboard flood: RATE changes a second for SECONDS while listening, with a
# probe that every second moves the pointer onto a toolbar button and times until its tooltip
# maps (the window's answer time). Prints the answer times during the flood (median, worst), the
# captures that reached the auto-save file, and how long after the flood the last one got there.
# Runs the built program (BUILD_DIR, default build) under an X server of its own.
# Usage: bench/flood.sh [links|text] [seconds] [rate]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${QUARRION_BENCH_INNER:-}" ]; then
  export QUARRION_BENCH_INNER=1 QUARRION_PROGRAM_DIR=${QUARRION_PROGRAM_DIR:-$root/${BUILD_DIR:-build}/program}
  export QUARRION_PROBE=${QUARRION_PROBE:-$root/${BUILD_DIR:-build}/clipboard_probe}
  exec "$root/tests/e2e/with-xvfb" "$0" "$@"
fi
mode=${1:-links}
seconds=${2:-60}
rate=${3:-100}
source "$root/tests/e2e/e2e-common.sh"
keep_x_client

start_program
[ "$mode" = text ] && click "ctrl_multiSource#1"
click ctrl_butStart
sleep 1

read -r bx by < <(centre "$map" ctrl_butNew)
read -r ax ay < <(centre "$map" ctrl_textStatus)
"$QUARRION_PROBE" hover "$bx" "$by" "$ax" "$ay" "$((seconds + 2))" >"$dir/hover.txt" &
pids+=($!)
sleep 1
if [ "$mode" = text ]; then
  format='第%1$d段 flood-mark 文字 %1$d'
  file=$data/record.txt
else
  format='资源%1$d https://pan.baidu.com/s/1flood%1$d 提取码：k%1$d'
  file=$data/record.xlsx
fi
flood_start=$(date +%s.%N)
"$QUARRION_PROBE" flood "$rate" "$seconds" "$format" >"$dir/flood.txt" 2>"$dir/flood-brief.txt" &
pids+=($!)
for _ in $(seq $((seconds * 100 + 3000))); do [ -s "$dir/flood.txt" ] && break; sleep 0.01; done
flood_end=$(date +%s.%N)
written=$(cat "$dir/flood.txt")

python3 - "$mode" "$file" "$written" "$flood_start" "$flood_end" "$dir/hover.txt" "${QUARRION_FLOOD_WAIT:-900}" "$dir/flood-brief.txt" <<'PY'
import os, re, statistics, sys, time, zipfile
mode, path, written, t0, t1, hover, wait, brief = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), sys.argv[6], float(sys.argv[7]), sys.argv[8]

def captured():
    try:
        if mode == "text":
            return len(re.findall(r"flood-mark", open(path, encoding="utf-8", errors="replace").read()))
        with zipfile.ZipFile(path) as z:
            sheet = z.read("xl/worksheets/sheet1.xml").decode()
        return len(re.findall(r"<row ", sheet)) - 1
    except (FileNotFoundError, KeyError, zipfile.BadZipFile, OSError):
        return 0

# Until every capture is in the file, or nothing has arrived for 30 s (the rest is lost).
got, grew, done = 0, time.time(), False
while time.time() - t1 < wait and time.time() - grew < 30:
    now = captured()
    if now != got:
        got, grew = now, time.time()
    if got >= written:
        done = True
        break
    time.sleep(0.2)
last = grew
time.sleep(1)  # let the hover probe finish its last sample
samples = [float(x) for x in open(hover).read().split()]
answered = [s for s in samples if s >= 0]
missing = len(samples) - len(answered)
print(f"{mode} mode, {written} changes in {t1 - t0:.1f} s")
if samples:
    worst = "no answer within 5000 ms" if missing else f"{max(answered):.1f} ms"
    median = statistics.median([s if s >= 0 else 5000.0 for s in samples])
    print(f"window answer during the flood over {len(samples)} probes: median {median:.1f} ms"
          f"{' (unanswered counted as 5000)' if missing else ''}, worst {worst}, unanswered {missing}")
print(f"captures saved: {got}/{written} ({open(brief).read().strip()})")
if done:
    print(f"queue empty {last - t1:.1f} s after the flood")
else:
    print(f"the last capture reached the file {last - t1:.1f} s after the flood; none came in the 30 s after it")
PY
