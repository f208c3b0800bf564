#!/usr/bin/python3
"""Every link format of quarrion-batch read back by a reader that is not ours.

JSON with the json module, CSV with the csv module, the workbook with openpyxl: each gives the
rows of the tab-separated form, field for field, also for remarks with line breaks, quotes,
commas and tabs in them.
"""
import csv
import io
import json
import os
import shlex
import subprocess
import sys
import tempfile

import openpyxl

# A cross build names the command with the emulator that runs it (wine .../quarrion-batch.exe).
BATCH = (shlex.split(os.environ["QUARRION_BATCH_COMMAND"]) if os.environ.get("QUARRION_BATCH_COMMAND")
         else [os.path.join(os.environ["QUARRION_PROGRAM_DIR"], "quarrion-batch")])

POST = (
    "标题，带\"引号\"和,逗号\n"
    "https://pan.baidu.com/s/1AbCd 提取码：ab12\n"
    "下一行\t有制表符，\"引号\"\n"
    "解压密码：p\"w,1\n"
    "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567\n"
    "https://pan.quark.cn/s/0a1b2c 提取码 q9w8\n"
)


def run(*args):
    result = subprocess.run([*BATCH, *args], capture_output=True)
    if result.returncode != 0:
        sys.exit(f"{args}: status {result.returncode}: {result.stderr.decode()}")
    return result.stdout


def unescape(field):
    out, i = [], 0
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field):
            out.append({"n": "\n", "t": "\t", "r": "\r"}.get(field[i + 1], field[i + 1]))
            i += 2
        else:
            out.append(field[i])
            i += 1
    return "".join(out)


def main():
    with tempfile.TemporaryDirectory() as folder:
        post = os.path.join(folder, "post.txt")
        with open(post, "w", encoding="utf-8") as f:
            f.write(POST)
        base = ["links", "--presets", "--remarks", "below1", post]

        lines = run(*base).decode("utf-8").split("\n")
        assert lines[-1] == "", "the tsv ends with a line feed"
        header = lines[0].split("\t")
        assert header == ["序号", "链接", "提取码", "备注", "类型", "文件"], header
        rows = [[unescape(f) for f in line.split("\t")] for line in lines[1:-1]]
        assert len(rows) >= 4, rows
        assert any("\t" in r[3] for r in rows), "a remark with a tab is in the fixture"
        assert all(len(r) == 6 for r in rows), rows

        data = json.loads(run(*base, "--format", "json"))
        got = [[str(o["index"]), o["link"], o["code"], o["remark"], o["type"], o["file"]] for o in data]
        assert got == rows, (got, rows)

        text = run(*base, "--format", "csv").decode("utf-8")
        table = list(csv.reader(io.StringIO(text, newline="")))
        assert table[0] == header, table[0]
        assert table[1:] == rows, (table[1:], rows)

        # GBK output reads back in GBK
        gbk = run(*base, "--format", "csv", "--encoding", "GBK").decode("gbk")
        assert list(csv.reader(io.StringIO(gbk, newline=""))) == table

        workbook = os.path.join(folder, "links.xlsx")
        run(*base, "--format", "xlsx", "-o", workbook)
        sheet = openpyxl.load_workbook(workbook).active
        assert sheet.title == "链接捕获记录", sheet.title
        cells = [[c if c is not None else "" for c in row] for row in sheet.iter_rows(values_only=True)]
        assert cells[0] == header[:5], cells[0]
        assert cells[1:] == [r[:5] for r in rows], (cells[1:], rows)

        # with no link at all: an empty array, a title row, a workbook of titles only
        empty = os.path.join(folder, "empty.txt")
        with open(empty, "w", encoding="utf-8") as f:
            f.write("nothing here\n")
        assert json.loads(run("links", "--presets", "--format", "json", empty)) == []
        run("links", "--presets", "--format", "xlsx", "-o", workbook, empty)
        sheet = openpyxl.load_workbook(workbook).active
        assert [list(r) for r in sheet.iter_rows(values_only=True)] == [header[:5]]
    print("formats parse back")


if __name__ == "__main__":
    main()
