"""Share posts through the real program with every preset rule ticked.

The program listens from the start in composite mode with all its preset rules ticked; xclip, a
clipboard client that is not ours, copies a post of tests/links/corpus, and the auto-saved
record.xlsx, read with openpyxl, must hold the rows the post's labels ask for: every labelled link,
each row with its own link's code and password, and no other rows. The posts: a multi-drive post,
a round-up sheet copied from a spreadsheet (tab-separated, its header naming the code and password
columns) and a post strewn with zero-width characters, in keywords and inside the links.
"""
import os
import sqlite3
import subprocess
import sys
import time
import unittest
import zipfile

try:
    import openpyxl
except ImportError:  # a python3 of its own on PATH (pyenv and the like) lacks Debian's openpyxl
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != "/usr/bin/python3" \
            and not os.environ.get("QUARRION_E2E_REEXEC"):
        os.environ["QUARRION_E2E_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

from e2e_common import ProgramTestCase, read_text

SOURCE_DIR = os.environ.get("QUARRION_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
POSTS = [os.path.join(SOURCE_DIR, "tests", "links", "corpus", name)
         for name in ("51-multi-drive.txt", "141-tab-sheet-header.txt", "161-bom-and-zero-width-post.txt")]
ZERO_WIDTH = "\u200b\u200c\u200d\u2060\ufeff\u00ad"
PASSWORD_PREFIX = "解压密码："


def read_post(path):
    """The post's labels {link: (code, password, spellings)} and its text."""
    with open(path, encoding="utf-8") as f:
        header, text = f.read().split("\n---\n", 1)
    labels = {}
    for line in header.split("\n"):
        if not line.startswith("want:"):
            continue
        fields = line[len("want:"):].split()
        values = dict(f.split("=", 1) for f in fields[1:] if not f.startswith(("alt=", "remark=")))
        spellings = [fields[0]] + [f[len("alt="):] for f in fields[1:] if f.startswith("alt=")]
        labels[fields[0]] = (values.get("code", ""), values.get("pass", ""), spellings)
    return labels, text


class LinkCorpusCapture(ProgramTestCase):
    prefix = "quarrion-e2e-corpus-"

    def setUp(self):
        super().setUp()
        self.env = dict(os.environ, HOME=os.path.join(self.root, "home"),
                        XDG_DATA_HOME=os.path.join(self.root, "data"),
                        QUARRION_E2E_CONTROL_MAP=os.path.join(self.root, "map.txt"))
        os.makedirs(self.env["HOME"])

    def data_file(self, name):
        """A file the program writes, in its data folder; None while it is not there."""
        path = os.path.join(self.env["XDG_DATA_HOME"], "Quarrion", name)
        return path if os.path.exists(path) else None

    def rules_stored(self):
        """Whether system.db is there and holds link rules (not while it is being written)."""
        path = self.data_file("system.db")
        if not path:
            return False
        try:
            with sqlite3.connect(path) as db:
                return db.execute("SELECT COUNT(*) FROM screen").fetchone()[0] > 0
        except sqlite3.Error:
            return False

    def start(self):
        """Starts the program; returns once its control map lists the composite tab."""
        if os.path.exists(self.env["QUARRION_E2E_CONTROL_MAP"]):
            os.remove(self.env["QUARRION_E2E_CONTROL_MAP"])
        process = subprocess.Popen([os.path.join(self.folder, "quarrion")], cwd=self.root, env=self.env,
                                   stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.processes.append(process)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and process.poll() is None:
            try:
                with open(self.env["QUARRION_E2E_CONTROL_MAP"], encoding="utf-8") as f:
                    for line in f:
                        name, x, y, w, h = line.split()
                        if name == "ctrl_multiScreen#1":
                            return process, (int(x) + int(w) // 2, int(y) + int(h) // 2)
            except (FileNotFoundError, ValueError):
                pass
            time.sleep(0.2)
        raise AssertionError("the main window did not show the composite tab")

    def rows_of(self, post):
        """Starts the program, copies the post and gives the rows record.xlsx holds for it."""
        labels, text = read_post(post)
        # Each post is a harvest of its own: no workbook, and no session the window would restore.
        for name in ("record.xlsx", "session.db", "session.db-wal", "session.db-shm"):
            if self.data_file(name):
                os.remove(self.data_file(name))
        before = self.copy("on the clipboard before listening")
        process, tab = self.start()
        subprocess.run(["xdotool", "mousemove", str(tab[0]), str(tab[1]), "click", "1"], check=True)
        # The control map is written again once the composite tab shows its page.
        self.wait_until(lambda: "\nmultipleScreen " in "\n" + read_text(self.env["QUARRION_E2E_CONTROL_MAP"]),
                        "the composite tab showed")
        # The poller reads what is on the clipboard as its starting point: a copy after that is a change.
        self.wait_until(lambda: self.served(before) >= 1, "the poller read the clipboard at its start")
        self.copy(text)

        rows = []
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            workbook = self.data_file("record.xlsx")
            if workbook:
                try:
                    sheet = openpyxl.load_workbook(workbook, read_only=True).worksheets[0]
                    rows = [["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)]
                except (zipfile.BadZipFile, KeyError, OSError, ValueError):
                    rows = []  # not written completely yet
                if len(rows) > len(labels):
                    break
            time.sleep(0.2)
        self.assertTrue(rows, "record.xlsx was not written for " + post)
        self.assertEqual(rows[0], ["序号", "链接", "提取码", "备注", "类型"])
        self.assertIsNone(process.poll(), "the program is still running")
        process.kill()
        process.wait()
        return labels, rows[1:]

    def test_every_preset_ticked_gives_each_link_its_own_code(self):
        # The first start creates system.db with the preset rules; then all of them are ticked,
        # and listening and auto-save are switched on for the next starts.
        process, _ = self.start()
        self.wait_until(self.rules_stored, "the first start stored the preset rules")
        process.kill()
        process.wait()
        db_path = self.data_file("system.db")
        with sqlite3.connect(db_path) as db:
            ids = [str(i) for (i,) in db.execute("SELECT id FROM screen ORDER BY sort")]
            names = {name for (name,) in db.execute("SELECT name FROM screen")}
            self.assertGreater(len(ids), 1)
            for key, value in {"AutoStart": "1", "AutoSave": "1", "MulScreen": ",".join(ids)}.items():
                db.execute("DELETE FROM setup WHERE name=?", (key,))
                db.execute("INSERT INTO setup (name,value) VALUES (?,?)", (key, value))

        for post in POSTS:
            labels, rows = self.rows_of(post)
            found, wrong = set(), []
            for number, row in enumerate(rows, start=1):
                link, code, remark, rule = row[1], row[2], row[3], row[4]
                self.assertEqual(row[0], str(number))
                self.assertIn(rule, names)
                if any(c in "".join(row) for c in ZERO_WIDTH):
                    wrong.append("a row holding an invisible character: %r" % row)
                owner = next((k for k, (_, _, spellings) in labels.items() if link in spellings), None)
                if owner is None:
                    wrong.append("a row for a link the post does not hold: %s" % row)
                    continue
                want_code, want_password, _ = labels[owner]
                want_remark = PASSWORD_PREFIX + want_password if want_password else ""
                if (code, remark) != (want_code, want_remark):
                    wrong.append("%s: want code %r remark %r" % (row, want_code, want_remark))
                found.add(owner)
            self.assertEqual(wrong, [], post)
            self.assertEqual(found, set(labels), "links without a row in " + post)


if __name__ == "__main__":
    unittest.main()
