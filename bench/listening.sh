#!/usr/bin/env bash
# What listening costs: CPU used by a listening program over 30 s with a 10 MB text on the
# clipboard, and the time from another program's copy to the capture (median and worst of 20).
# When CopyQ is installed it runs beside the program over the same 30 s, for comparison.
# Runs the built program (BUILD_DIR, default build) under an X server of its own.
# Usage: bench/listening.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${QUARRION_BENCH_INNER:-}" ]; then
  export QUARRION_BENCH_INNER=1 QUARRION_PROGRAM_DIR=${QUARRION_PROGRAM_DIR:-$root/${BUILD_DIR:-build}/program}
  exec "$root/tests/e2e/with-xvfb" "$0" "$@"
fi
seconds=${1:-30}
source "$root/tests/e2e/e2e-common.sh"

python3 -c 'import sys; b = ("剪切板里的一段很长的文字 0123456789 abcdefghij\n" * 300000).encode(); sys.stdout.write(b[:10 << 20].decode(errors="ignore"))' >"$dir/big.txt"
xclip -selection clipboard -quiet <"$dir/big.txt" >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

copyq_pid=0
if command -v copyq >/dev/null 2>&1; then
  mkdir -p "$dir/copyq"
  XDG_CONFIG_HOME=$dir/copyq XDG_DATA_HOME=$dir/copyq XDG_CACHE_HOME=$dir/copyq copyq >/dev/null 2>&1 &
  copyq_pid=$!
  pids+=($copyq_pid)
fi

start_program
click "ctrl_multiSource#1"
click ctrl_butStart
xdotool mousemove 0 0 # off the window, as when the program listens in the background: no tooltip open
sleep 2 # the poller's first read of the big text is its starting point, not part of the idle cost

python3 - "$app" "$seconds" "$data" "$copyq_pid" <<'PY'
import os, statistics, subprocess, sys, time
pid, seconds, folder, copyq = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3], int(sys.argv[4])

def tree(root):
    # The process and its descendants (CopyQ reads the clipboard in a child process).
    found, todo = [], [root]
    while todo:
        p = todo.pop()
        found.append(p)
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                todo += [int(c) for c in open(f"/proc/{p}/task/{task}/children").read().split()]
        except OSError:
            pass
    return found

def cpu(root):
    # Nanoseconds on a CPU per thread (schedstat): clock ticks are too coarse for an idle process.
    times = {}
    for p in tree(root):
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                times[(p, task)] = int(open(f"/proc/{p}/task/{task}/schedstat").read().split()[0])
        except OSError:
            pass
    return times

def spent(before, after):
    # A thread that ended in between counts what it had used until the first look.
    return sum(t - before.get(k, 0) for k, t in after.items()) / 1e9

c0, q0, t0 = cpu(pid), cpu(copyq) if copyq else {}, time.monotonic()
time.sleep(seconds)
c1, q1, t1 = cpu(pid), cpu(copyq) if copyq else {}, time.monotonic()
ours, theirs = spent(c0, c1), spent(q0, q1)
print(f"listening, 10 MB on the clipboard: {1000 * ours:.2f} ms CPU in {t1 - t0:.1f} s = {100 * ours / (t1 - t0):.4f} % of one core")
if copyq:
    print(f"CopyQ over the same time: {1000 * theirs:.2f} ms CPU = {100 * theirs / (t1 - t0):.4f} % of one core")

record = os.path.join(folder, "record.txt")
def stamp():
    try:
        st = os.stat(record)
        return (st.st_mtime_ns, st.st_size)
    except FileNotFoundError:
        return None

latencies = []
owners = []
for i in range(20):
    before = stamp()
    start = time.monotonic()
    p = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p.stdin.write(f"第{i}次复制的文字 copy {i}".encode())
    p.stdin.close()
    owners.append(p)
    while stamp() == before and time.monotonic() - start < 5:
        time.sleep(0.0005)
    latencies.append((time.monotonic() - start) * 1000)
    time.sleep(0.3)
for p in owners:
    p.kill()
print(f"copy to capture over {len(latencies)} copies: median {statistics.median(latencies):.1f} ms, "
      f"worst {max(latencies):.1f} ms")
PY
