#!/usr/bin/env python3
"""Synthetic forum posts for the batch benchmarks: a title, four to nine lines with a drive link and
its code, a magnet link or an archive password, each followed by a line of talk.

  forum_posts.py FOLDER         1,000 posts in FOLDER/posts/ and 100 MB of them in FOLDER/big.txt
  forum_posts.py --file PATH MB MB megabytes of them in PATH
"""
import os, random, sys

random.seed(19)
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


def write_size(path, mb):
    with open(path, "w", encoding="utf-8") as f:
        size, i = 0, 0
        while size < mb * 1000 * 1000:
            p = post(i)
            f.write(p)
            size += len(p.encode())
            i += 1


if sys.argv[1] == "--file":
    write_size(sys.argv[2], int(sys.argv[3]))
else:
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "posts"), exist_ok=True)
    for i in range(1000):
        with open(os.path.join(folder, "posts", f"{i:04d}.txt"), "w", encoding="utf-8") as f:
            f.write(post(i))
    write_size(os.path.join(folder, "big.txt"), 100)
