#!/usr/bin/env bash
# quarrion-batch against the program's own engine: a folder of 1,000 saved posts and one 100 MB
# file, through `links --presets` and `text`. The engine figures (bench/batch_engine_bench) are the
# pipeline on text already in memory, as a capture gets it; the command's figures include reading,
# detecting the encoding, decoding and writing. Usage: bench/batch.sh [data folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${BUILD_DIR:-build}
data=${1:-$(mktemp -d)}
batch=$build/program/quarrion-batch

if [ ! -f "$data/big.txt" ]; then
  python3 "$root/bench/forum_posts.py" "$data"
fi

echo "engine (in memory, one capture per file):"
QUARRION_BATCH_BENCH_DATA=$data "$build/bench/batch_engine_bench" --benchmark_counters_tabular=true 2>/dev/null |
  grep -E '^(linkMode|textMode)/'
echo
python3 - "$batch" "$data" <<'PY'
import os, subprocess, sys, time
batch, data = sys.argv[1], sys.argv[2]
def size(path):
    if os.path.isdir(path):
        return sum(os.path.getsize(os.path.join(path, f)) for f in os.listdir(path))
    return os.path.getsize(path)
runs = [("links posts", ["links", "--presets", "--no-progress", "-r", "posts"]),
        ("links big", ["links", "--presets", "big.txt"]),
        ("text posts", ["text", "--no-progress", "-r", "posts"]),
        ("text big", ["text", "big.txt"])]
print(f"{'quarrion-batch':<16} {'MB':>8} {'seconds':>8} {'MB/s':>8}")
for name, args in runs:
    best = None
    for _ in range(3 if "posts" in name else 1):
        start = time.perf_counter()
        subprocess.run([batch, *args], cwd=data, stdout=subprocess.DEVNULL, check=True)
        t = time.perf_counter() - start
        best = t if best is None else min(best, t)
    mb = size(os.path.join(data, args[-1])) / 1e6
    print(f"{name:<16} {mb:>8.1f} {best:>8.2f} {mb / best:>8.1f}")
PY
