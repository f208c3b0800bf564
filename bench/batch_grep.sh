#!/usr/bin/env bash
# quarrion-batch against grep -P in the same run: `links --presets` over 1,000 small posts and over
# one 100 MB file, and `text` over that file. grep gets one pattern that joins the presets' link
# patterns (it finds the links only: no codes, remarks or rows), or for text the lines that hold
# more than blanks. Runs alternate between the two and the medians are compared; wall time and
# processor time (user + system) are both given, the second being the steadier on a busy machine.
# Peak memory is the largest resident size of the run.
#
# Usage: bench/batch_grep.sh [data folder]   (BUILD_DIR: the build to measure, default build;
#        BEFORE: another build folder whose quarrion-batch runs beside it, for before/after figures)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${BUILD_DIR:-build}
data=${1:-$(mktemp -d)}
export LC_ALL=C.UTF-8

if ! echo x | grep -qP 'x(?=)' 2>/dev/null; then
  echo "grep -P is not available (Debian's grep has it)" >&2
  exit 1
fi

if [ ! -f "$data/big.txt" ]; then
  python3 - "$data" <<'PY'
import os, random, sys
folder = sys.argv[1]
random.seed(30)
os.makedirs(os.path.join(folder, "small"), exist_ok=True)
words = "资源 分享 合集 高清 下载 更新 完结 字幕 收藏 备用 链接 失效 补档 回复 可见 感谢".split()
def link(n):
    kind = random.randrange(6)
    if kind == 0:
        return f"百度：https://pan.baidu.com/s/1{n}Ab 提取码：{random.randrange(10**4):04d}"
    if kind == 1:
        return f"提取码: q{n[-1]}w1 夸克 https://pan.quark.cn/s/{n}cd"
    if kind == 2:
        return f"magnet:?xt=urn:btih:{random.getrandbits(160):040x}"
    if kind == 3:
        return f"蓝奏 https://wwi.lanzoui.com/i{n}Z 密码:{random.randrange(10**4):04d}"
    if kind == 4:
        return f"官网 https://www.example{n}.org/download 解压密码：pw{n}"
    return f"阿里 https://www.alipan.com/s/{n}Xy"
def post(i):
    # about 260 bytes: a title, two links with their codes, a line of talk
    lines = [f"【第{i}帖】" + "".join(random.choice(words) for _ in range(6))]
    lines += [link(f"{i}x{j}") for j in range(2)]
    lines.append("".join(random.choice(words) for _ in range(random.randint(4, 10))))
    return "\n".join(lines) + "\n"
for i in range(1000):
    with open(os.path.join(folder, "small", f"{i:04d}.txt"), "w", encoding="utf-8") as f:
        f.write(post(i))
with open(os.path.join(folder, "big.txt"), "w", encoding="utf-8") as f:
    size, i = 0, 0
    while size < 100 * 1000 * 1000:
        chunk = "".join(post(i + k) for k in range(100))
        f.write(chunk)
        size += len(chunk.encode())
        i += 100
PY
fi

before=
if [ -n "${BEFORE:-}" ]; then
  case $BEFORE in /*) before=$BEFORE/program/quarrion-batch ;; *) before=$root/$BEFORE/program/quarrion-batch ;; esac
fi

python3 - "$build/program/quarrion-batch" "$before" "$data" <<'PY'
import os, statistics, subprocess, sys, time
after, before, data = sys.argv[1], sys.argv[2], sys.argv[3]

# The presets' link patterns as one alternation (the rules themselves live in the program).
presets = [
    r"https://pan.baidu.com/(?:s/[-0-9A-Za-z_]+|share/init\?surl=[-0-9A-Za-z_]+)(?:[?&]pwd=[0-9A-Za-z]+)?",
    r"(?:https?://)?(?:www\.)?(?:aliyundrive|alipan)\.com/s/[0-9A-Za-z]+",
    r"https://pan.quark.cn/s/[0-9A-Za-z]+(?:[?&]pwd=[0-9A-Za-z]+)?",
    r"https://cloud.189.cn/(?:t/[0-9A-Za-z]+|web/share\?code=[0-9A-Za-z]+)",
    r"(?:https?://)?(?:(?<![-0-9A-Za-z.])[-0-9A-Za-z]{1,63}\.)?lanzou[a-z]?\.com/[0-9A-Za-z]+(?:/[0-9A-Za-z]+)?",
    r"https://pan.xunlei.com/s/[-0-9A-Za-z_]+(?:[?&]pwd=[0-9A-Za-z]+)?",
    r"(?:https?://)?(?:www\.)?123(?:pan|684|865|912)\.(?:com|cn)/s/[-0-9A-Za-z_]+(?:\.html)?(?:[?&]pwd=[0-9A-Za-z]+)?",
    r"magnet:\?xt=urn:btih:[0-9A-Za-z]{32,40}(?:&[-0-9A-Za-z_.~%=+:/]+){0,}",
    r"ed2k://\|file\|[^|\r\n]+\|\d+\|[0-9A-Fa-f]{32}\|(?:[^|\s]+\|){0,}/",
    r"https?://(?:[-0-9A-Za-z_.~%/?#=+:@!$]|&(?![A-Za-z]{2,8};|#[0-9]{2,5};)){0,}[-0-9A-Za-z_~%/=+@$]",
]
links_pattern = "|".join(f"(?:{p})" for p in presets)

def run(argv):
    # wall seconds, processor seconds, peak resident bytes. The output goes to a file: grep
    # stops at the first match when it writes to /dev/null.
    out = open(os.path.join(data, "out.txt"), "wb")
    start = time.perf_counter()
    p = subprocess.Popen(argv, cwd=data, stdout=out)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - start
    out.close()
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit(f"{argv[0]} failed")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024

def size(path):
    path = os.path.join(data, path)
    if os.path.isdir(path):
        return sum(os.path.getsize(os.path.join(path, f)) for f in os.listdir(path))
    return os.path.getsize(path)

rows = [
    ("links, 1,000 small posts", "small", 9,
     lambda b: [b, "links", "--presets", "--no-progress", "-r", "small"],
     ["grep", "-oiP", links_pattern, "-r", "small"], 3.0),
    ("links, one 100 MB file", "big.txt", 3,
     lambda b: [b, "links", "--presets", "big.txt"],
     ["grep", "-oiP", links_pattern, "big.txt"], 3.0),
    ("text, one 100 MB file", "big.txt", 3,
     lambda b: [b, "text", "big.txt"],
     ["grep", "-P", r"\S", "big.txt"], None),
]
programs = [("after", after)] + ([("before", before)] if before else [])
print(f"{'work':<26} {'MB':>6} {'build':>6} {'wall s':>8} {'cpu s':>8} {'grep wall':>10} {'grep cpu':>9}"
      f" {'× wall':>7} {'× cpu':>7} {'goal':>5} {'peak MB':>8} {'B/B':>5}")
for name, path, repeats, ours, theirs, goal in rows:
    mb = size(path) / 1e6
    times = {label: [] for label, _ in programs}
    grep = []
    for _ in range(repeats):
        for label, program in programs:
            times[label].append(run(ours(program)))
        grep.append(run(theirs))
    gw = statistics.median(t[0] for t in grep)
    gc = statistics.median(t[1] for t in grep)
    for label, _ in programs:
        w = statistics.median(t[0] for t in times[label])
        c = statistics.median(t[1] for t in times[label])
        peak = max(t[2] for t in times[label])
        print(f"{name:<26} {mb:>6.1f} {label:>6} {w:>8.3f} {c:>8.3f} {gw:>10.3f} {gc:>9.3f}"
              f" {w / gw:>7.1f} {c / max(gc, 1e-3):>7.1f} {('≤' + format(goal, 'g')) if goal else '-':>5}"
              f" {peak / 1e6:>8.0f} {peak / (mb * 1e6):>5.1f}")
# The fixed cost every run pays, whatever it reads.
empty = os.path.join(data, "empty.txt")
open(empty, "w").close()
for label, program in programs:
    w = statistics.median(run([program, "links", "--presets", "empty.txt"])[0] for _ in range(9))
    print(f"start of a run over an empty input ({label}): {w * 1000:.1f} ms")
PY
