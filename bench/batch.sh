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
  python3 - "$data" <<'PY'
import os, random, sys
folder = sys.argv[1]
random.seed(19)
os.makedirs(os.path.join(folder, "posts"), exist_ok=True)
words = "资源 分享 合集 高清 下载 更新 完结 字幕 收藏 备用 链接 失效 补档 回复 可见 感谢 楼主 好人 一生 平安".split()
def post(i):
    lines = [f"【第{i}帖】" + "".join(random.choice(words) for _ in range(12))]
    for j in range(random.randint(4, 9)):
        kind = random.randrange(5)
        n = f"{i}x{j}"
        if kind == 0:
            lines.append(f"百度网盘：https://pan.baidu.com/s/1{n}Ab 提取码：{random.randrange(10**4):04d}")
        elif kind == 1:
            lines.append(f"提取码: q{j}w{j} 夸克：https://pan.quark.cn/s/{n}cd")
        elif kind == 2:
            lines.append(f"magnet:?xt=urn:btih:{random.getrandbits(160):040x}&dn=file{n}.mkv")
        elif kind == 3:
            lines.append(f"蓝奏 https://wwi.lanzoui.com/i{n}Z 密码:{random.randrange(10**4):04d}")
        else:
            lines.append(f"解压密码：www.example{i}.org")
        lines.append("".join(random.choice(words) for _ in range(random.randint(10, 40))))
    return "\n".join(lines) + "\n"
for i in range(1000):
    with open(os.path.join(folder, "posts", f"{i:04d}.txt"), "w", encoding="utf-8") as f:
        f.write(post(i))
with open(os.path.join(folder, "big.txt"), "w", encoding="utf-8") as f:
    size, i = 0, 0
    while size < 100 * 1000 * 1000:
        p = post(i)
        f.write(p)
        size += len(p.encode())
        i += 1
PY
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
