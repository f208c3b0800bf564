#!/usr/bin/env bash
# What listening costs: CPU used by a listening program over 30 s with a 10 MB text on the
# clipboard, and the time from another program's copy to the capture (median and worst of 20).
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

start_program
click "ctrl_multiSource#1"
click ctrl_butStart
sleep 2 # the poller's first read of the big text is its starting point, not part of the idle cost

python3 - "$app" "$seconds" "$dir" <<'PY'
import os, statistics, subprocess, sys, time
pid, seconds, folder = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
tick = os.sysconf("SC_CLK_TCK")

def cpu():
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick

c0, t0 = cpu(), time.monotonic()
time.sleep(seconds)
c1, t1 = cpu(), time.monotonic()
share = 100.0 * (c1 - c0) / (t1 - t0)
print(f"listening, 10 MB on the clipboard: {c1 - c0:.3f} s CPU in {t1 - t0:.1f} s = {share:.3f} % of one core")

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
