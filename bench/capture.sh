#!/usr/bin/env bash
# One large capture in the window beside a clipboard manager, in the same run: a 10 MB forum
# thread in link mode with every preset rule ticked, and a 1 MB article in text mode (see
# bench/capture_ui_bench). The manager is CopyQ when installed: the time from another program's
# copy until its history holds the copy, less the same for a copy of a few bytes. Our figure is
# the X transfer of the same text (xclip reading it, less its own start) plus the window's
# dispatch of it with layout and painting; its repeats show whether a capture's cost grows with
# what came before. Auto-save is off for the goal figures; a second link-mode row keeps it on, as
# the program starts, and grows by the workbook rewrite of the whole table that auto-save is.
# Text mode's fixed part is held to a fixed limit of 40 ms.
# Runs under an X server of its own. Usage: bench/capture.sh [link repeats] [text repeats]
#   (BUILD_DIR: the build to measure, default build; BEFORE: another build folder whose
#   capture_ui_bench runs beside it, for before/after figures)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${QUARRION_BENCH_INNER:-}" ]; then
  export QUARRION_BENCH_INNER=1
  exec "$root/tests/e2e/with-xvfb" "$0" "$@"
fi
build=$root/${BUILD_DIR:-build}
before=
if [ -n "${BEFORE:-}" ]; then
  case $BEFORE in /*) before=$BEFORE ;; *) before=$root/$BEFORE ;; esac
fi
link_repeats=${1:-6}
text_repeats=${2:-15}
dir=$(mktemp -d)
pids=()
cleanup() {
  [ -n "${copyq_pid:-}" ] && copyq exit >/dev/null 2>&1
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
# A client that stays connected, so the X server never resets between the short-lived ones.
printf 'keep' | xclip -quiet -selection secondary -i >/dev/null 2>&1 &
pids+=($!)

# The texts themselves, from the benchmark, so every party moves the same bytes.
QUARRION_BENCH_DUMP=$dir "$build/bench/capture_ui_bench" 0 1 >/dev/null 2>&1 || true
QUARRION_BENCH_DUMP=$dir "$build/bench/capture_ui_bench" 1 0 >/dev/null 2>&1 || true

copyq_pid=
if command -v copyq >/dev/null 2>&1; then
  mkdir -p "$dir/copyq"
  export XDG_CONFIG_HOME=$dir/copyq XDG_DATA_HOME=$dir/copyq XDG_CACHE_HOME=$dir/copyq
  copyq >/dev/null 2>&1 &
  copyq_pid=$!
  pids+=($copyq_pid)
  for _ in $(seq 100); do copyq count >/dev/null 2>&1 && break; sleep 0.1; done
fi

python3 - "$dir" "$build" "$before" "$link_repeats" "$text_repeats" "$copyq_pid" <<'PY'
import os, re, statistics, subprocess, sys, time
folder, build, before, link_repeats, text_repeats, copyq = sys.argv[1:7]

def copy(path, tag):
    # Another program owns the clipboard with the text (a tag in front makes every copy new).
    data = tag.encode() + open(path, "rb").read()
    p = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p.stdin.write(data)
    p.stdin.close()
    time.sleep(0.2)  # xclip owns the selection once it has read its input
    return p

def transfer(path):
    # The X transfer: a reader that is not ours takes the whole text; its own start, timed on
    # a text of a few bytes, is taken off.
    return read_time(path) - read_time(tiny)

def read_time(path):
    times = []
    for i in range(5):
        owner = copy(path, f"transfer {i} ")
        start = time.perf_counter()
        subprocess.run(["xclip", "-selection", "clipboard", "-o"], stdout=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - start)
        owner.kill()
    return statistics.median(times) * 1000

def copyq_time(path):
    # From the copy to CopyQ's history holding it.
    def count():
        return int(subprocess.run(["copyq", "count"], capture_output=True, text=True).stdout.strip() or 0)
    times = []
    for i in range(5):
        n = count()
        data = f"copyq {i} ".encode() + open(path, "rb").read()
        start = time.perf_counter()
        p = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        p.stdin.write(data)
        p.stdin.close()
        while count() == n and time.perf_counter() - start < 30:
            time.sleep(0.005)
        times.append(time.perf_counter() - start)
        p.kill()
        # An empty history again, and time to store it, so no copy waits for the one before.
        subprocess.run(["copyq", "remove", "0"], capture_output=True)
        time.sleep(1)
    return statistics.median(times) * 1000

def bench(build_dir, links, texts, autosave=False):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    if autosave:
        env["QUARRION_BENCH_AUTOSAVE"] = "1"
    out = subprocess.run([os.path.join(build_dir, "bench", "capture_ui_bench"), str(links), str(texts)],
                         capture_output=True, text=True, env=env, check=True).stdout
    found = {}
    for kind in ("link", "text"):
        m = re.search(kind + r" capture: ([\d ]+) ms; median ([\d.]+) ms", out)
        if m:
            found[kind] = ([float(x) for x in m.group(1).split()], float(m.group(2)))
    return found

link_file, text_file = os.path.join(folder, "link.txt"), os.path.join(folder, "text.txt")
tiny = os.path.join(folder, "tiny.txt")
open(tiny, "w").write("x")
x10, x1 = transfer(link_file), transfer(text_file)
# as for the transfer, what a copy of a few bytes takes (xclip's start, the polling) is taken off
peer = copyq_time(link_file) - copyq_time(tiny) if copyq else None
print(f"X transfer: {x10:.0f} ms for the {os.path.getsize(link_file) / 1e6:.1f} MB thread, "
      f"{x1:.1f} ms for the {os.path.getsize(text_file) / 1e6:.2f} MB article")
print(f"CopyQ, copy to history: {peer:.0f} ms" if peer else "CopyQ is not installed: the X transfer is the only peer")
builds = [("after", build)] + ([("before", before)] if before else [])
results = {}
for label, b in builds:  # alternated, so a busy spell of the machine falls on both
    results[label] = bench(b, int(link_repeats), int(text_repeats))
for label, b in builds:
    results[label + " autosave"] = bench(b, int(link_repeats), 0, autosave=True)

def growth(times):
    half = max(1, len(times) // 2)
    return statistics.median(times[-half:]) / statistics.median(times[:half])

print(f"\n{'capture':<30} {'build':<16} {'median ms':>9} {'+ X ms':>8} {'goal ms':>8} {'ratio':>6} {'growth':>7}  each ms")
for label, _ in builds:
    for name, key, extra, goal in (("10 MB, link mode, 10 rules", "link", x10, peer or x10),
                                   ("1 MB, text mode (fixed part)", "text", x1, 40.0)):
        if key not in results[label]:
            continue
        times, med = results[label][key]
        total = med + extra
        print(f"{name:<30} {label:<16} {med:>9.0f} {total:>8.0f} {goal:>8.0f} {total / goal:>6.2f} {growth(times):>7.2f}  "
              + " ".join(f"{t:.0f}" for t in times))
    if "link" not in results[label + " autosave"]:
        continue
    times, med = results[label + " autosave"]["link"]
    print(f"{'10 MB, link mode, auto-save':<30} {label + ' autosave':<16} {med:>9.0f} {med + x10:>8.0f} {'-':>8} {'-':>6}"
          f" {growth(times):>7.2f}  " + " ".join(f"{t:.0f}" for t in times))
print("\nratio: (median + X transfer) / goal, goal the manager's time (link mode) or 40 ms (text mode);"
      " growth: median of the later repeats / median of the earlier ones")
PY
