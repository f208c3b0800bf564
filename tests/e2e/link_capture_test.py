"""Link mode end to end: the real program listens from the start with a stored rule selected, a
clipboard client that is not ours (xclip) copies a share post with two links and their codes, and
the auto-saved workbook, read with Python's own zip and XML readers, holds the two rows.
"""
import os
import re
import sqlite3
import subprocess
import time
import unittest
import xml.etree.ElementTree as ET
import zipfile

from e2e_common import ProgramTestCase

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}

POST = ("第一集 链接: https://pan.baidu.com/s/1AbCd-ef 提取码: ab12 复制这段内容后打开百度网盘手机App\n"
        "第二集 链接：pan.baidu.com/s/2GhIj（提取码：cd34）\n")


def start_program(folder, log):
    """Starts the program with the test's own home folder (the folder's parent), where it keeps its data."""
    env = dict(os.environ, HOME=os.path.join(os.path.dirname(folder), "home"))
    env.pop("XDG_DATA_HOME", None)
    process = subprocess.Popen([os.path.join(folder, "quarrion")], cwd=os.path.dirname(folder), stdout=log,
                               stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and process.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return process, int(found[0])
        time.sleep(0.2)
    process.kill()
    raise AssertionError("the main window did not appear")


def rule_names(db_path):
    """The names of the stored link rules; none while the database is not there or busy."""
    if not os.path.exists(db_path):
        return []
    try:
        with sqlite3.connect(db_path) as db:
            return [name for (name,) in db.execute("SELECT name FROM screen ORDER BY sort")]
    except sqlite3.Error:
        return []


def sheet_rows(path):
    """The workbook's first sheet as lists of cell texts."""
    with zipfile.ZipFile(path) as book:
        shared = []
        if "xl/sharedStrings.xml" in book.namelist():
            for item in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS):
                shared.append("".join(t.text or "" for t in item.iter("{%s}t" % NS["m"])))
        sheet = ET.fromstring(book.read("xl/worksheets/sheet1.xml"))
    rows = []
    for row in sheet.iter("{%s}row" % NS["m"]):
        cells = {}
        for cell in row.findall("m:c", NS):
            column = ord(re.match(r"[A-Z]", cell.get("r")).group()) - ord("A")  # empty cells are not written
            kind, value = cell.get("t"), cell.find("m:v", NS)
            if kind == "s":
                cells[column] = shared[int(value.text)]
            elif kind == "inlineStr":
                cells[column] = "".join(t.text or "" for t in cell.iter("{%s}t" % NS["m"]))
            else:
                cells[column] = re.sub(r"\.0$", "", value.text) if value is not None else ""
        rows.append([cells.get(i, "") for i in range(max(cells, default=-1) + 1)])
    return rows


class LinkCapture(ProgramTestCase):
    prefix = "quarrion-e2e-links-"

    def setUp(self):
        super().setUp()
        self.data = os.path.join(self.root, "home", ".local", "share", "Quarrion")

    def test_listening_capture_fills_the_table(self):
        # The first start creates system.db with the preset rules; then the stored rule is chosen
        # for the single-rule list and listening is switched on for the next start.
        process, _ = start_program(self.folder, self.log)
        self.processes.append(process)
        db_path = os.path.join(self.data, "system.db")
        self.wait_until(lambda: rule_names(db_path), "the first start stored the preset rules")
        process.kill()
        process.wait()
        with sqlite3.connect(db_path) as db:
            names = [name for (name,) in db.execute("SELECT name FROM screen ORDER BY sort")]
            self.assertIn("百度网盘", names)
            for key, value in {"AutoStart": "1", "Screen": str(names.index("百度网盘")), "AutoSave": "1"}.items():
                db.execute("DELETE FROM setup WHERE name=?", (key,))
                db.execute("INSERT INTO setup (name,value) VALUES (?,?)", (key, value))

        before = self.copy("on the clipboard before listening")
        process, _ = start_program(self.folder, self.log)
        self.processes.append(process)
        # The poller reads what is on the clipboard as its starting point: a copy after that is a change.
        self.wait_until(lambda: self.served(before) >= 1, "the poller read the clipboard at its start")
        self.copy(POST)

        workbook = os.path.join(self.data, "record.xlsx")
        rows = []
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if os.path.exists(workbook):
                try:
                    rows = sheet_rows(workbook)
                except (zipfile.BadZipFile, KeyError, ET.ParseError):
                    rows = []  # not written completely yet
                if len(rows) >= 3:
                    break
            time.sleep(0.2)
        self.assertTrue(rows, "record.xlsx was not written")
        self.assertEqual(rows[0], ["序号", "链接", "提取码", "备注", "类型"])
        self.assertEqual(rows[1:], [
            ["1", "https://pan.baidu.com/s/1AbCd-ef", "ab12", "", "百度网盘"],
            ["2", "https://pan.baidu.com/s/2GhIj", "cd34", "", "百度网盘"],
        ])
        self.assertIsNone(process.poll(), "the program is still running")


if __name__ == "__main__":
    unittest.main()
