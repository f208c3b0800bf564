"""The harvest outlives the program: after a close and a start the link table and the text box
hold what they held, and after kill -9 in the middle of a clipboard flood every capture the
poller had read is in the table at the next start.

The real program runs under the test's own X server with a home folder of the test's own; a
clipboard client that is not ours (xclip, and the probe's flood) copies, the window is closed the
way a window manager closes it, and the collections are read back from the auto-save files with
Python's own zip, XML and sqlite3 readers.
"""
import os
import re
import signal
import sqlite3
import subprocess
import time
import unittest
import xml.etree.ElementTree as ET
import zipfile

from e2e_common import BINARY_DIR, ProgramTestCase
from link_capture_test import sheet_rows
from settings_restart_test import send_delete_window

FLOOD = "资源%1$d https://pan.baidu.com/s/1flood%1$d 提取码：k%1$d"


class SessionRestart(ProgramTestCase):
    prefix = "quarrion-e2e-session-"

    def setUp(self):
        super().setUp()
        self.data = os.path.join(self.root, "home", ".local", "share", "Quarrion")
        self.map = os.path.join(self.root, "map.txt")

    def start(self):
        """Starts the program with its control map; the process and its window."""
        if os.path.exists(self.map):
            os.remove(self.map)
        env = dict(os.environ, HOME=os.path.join(self.root, "home"), QUARRION_E2E_CONTROL_MAP=self.map)
        env.pop("XDG_DATA_HOME", None)
        process = subprocess.Popen([os.path.join(self.folder, "quarrion")], cwd=self.root, stdout=self.log,
                                   stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
        self.processes.append(process)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and process.poll() is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                                   capture_output=True, text=True).stdout.split()
            if found and os.path.exists(self.map):
                return process, int(found[0])
            time.sleep(0.2)
        raise AssertionError("the main window did not appear")

    def listen_with_the_baidu_rule(self):
        """A first start makes system.db; then listening starts by itself with the Baidu rule."""
        process, _ = self.start()
        time.sleep(0.5)
        process.kill()
        process.wait()
        with sqlite3.connect(os.path.join(self.data, "system.db")) as db:
            names = [name for (name,) in db.execute("SELECT name FROM screen ORDER BY sort")]
            for key, value in {"AutoStart": "1", "Screen": str(names.index("百度网盘")), "AutoSave": "1"}.items():
                db.execute("DELETE FROM setup WHERE name=?", (key,))
                db.execute("INSERT INTO setup (name,value) VALUES (?,?)", (key, value))

    def click(self, control):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            with open(self.map, encoding="utf-8") as f:
                line = next((l for l in f if l.startswith(control + " ")), None)
            if line:
                _, x, y, w, h = line.split()[:5]
                subprocess.run(["xdotool", "mousemove", str(int(x) + int(w) // 2), str(int(y) + int(h) // 2),
                                "click", "1"], check=True)
                time.sleep(0.5)
                return
            time.sleep(0.2)
        raise AssertionError(f"{control} is not in the control map")

    def wait_for(self, read, done, what):
        """Polls `read` until `done` holds for what it gives; that value."""
        value = None
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                value = read()
            except (FileNotFoundError, zipfile.BadZipFile, KeyError, ET.ParseError):
                value = None  # not there, or not written completely yet
            if value is not None and done(value):
                return value
            time.sleep(0.2)
        raise AssertionError(f"{what}: last seen {value!r}")

    def links(self):
        return [row[1:3] for row in sheet_rows(os.path.join(self.data, "record.xlsx"))[1:]]

    def text(self):
        with open(os.path.join(self.data, "record.txt"), encoding="utf-8") as f:
            return f.read()

    def test_a_restart_keeps_the_links_and_the_text(self):
        self.listen_with_the_baidu_rule()
        process, window = self.start()
        time.sleep(1.0)  # the poller takes what is on the clipboard now as its starting point
        self.copy("第一集 https://pan.baidu.com/s/1AbCd 提取码：ab12\n第二集 https://pan.baidu.com/s/2GhIj")
        first = [["https://pan.baidu.com/s/1AbCd", "ab12"], ["https://pan.baidu.com/s/2GhIj", ""]]
        self.wait_for(self.links, lambda rows: rows == first, "the first links")
        self.click("ctrl_multiSource#1")
        self.copy("第一段正文")
        self.wait_for(self.text, lambda t: "第一段正文" in t, "the first text")
        send_delete_window(window)
        self.assertEqual(process.wait(timeout=20), 0)

        process, _ = self.start()
        time.sleep(1.0)
        self.copy("第三集 https://pan.baidu.com/s/3KlMn 提取码：ef56")
        # The new capture joins the table that came back instead of replacing it in the file.
        self.wait_for(self.links, lambda rows: rows == first + [["https://pan.baidu.com/s/3KlMn", "ef56"]],
                      "the links after the restart")
        self.click("ctrl_multiSource#1")
        self.copy("第二段正文")
        text = self.wait_for(self.text, lambda t: "第二段正文" in t, "the text after the restart")
        self.assertEqual(text.replace("\r\n", "\n"), "第一段正文第二段正文\n")
        self.assertIsNone(process.poll())

    def test_kill_during_a_flood_loses_no_capture_that_was_read(self):
        self.listen_with_the_baidu_rule()
        process, _ = self.start()
        time.sleep(1.0)
        flood = subprocess.Popen([os.path.join(BINARY_DIR, "clipboard_probe"), "flood", "100", "4", FLOOD],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(flood)
        self.addCleanup(flood.stdout.close)
        flood_start = time.monotonic()
        time.sleep(2.0)
        process.send_signal(signal.SIGKILL)
        killed_after = time.monotonic() - flood_start
        process.wait()

        # What the killed program had read: the rows it stored and the journal it had not dispatched.
        db = sqlite3.connect(os.path.join(self.data, "session.db"))
        stored = [link for (link,) in db.execute("SELECT link FROM links ORDER BY id")]
        waiting = [text for (text,) in db.execute("SELECT text FROM journal ORDER BY id")]
        db.close()
        number = lambda text: int(re.search(r"1flood(\d+)", text).group(1))
        read = [number(t) for t in stored] + [number(t) for t in waiting]
        flood.stdout.readline()  # the flood is over; its last text stays on offer until the next copy

        self.start()
        time.sleep(1.0)
        self.copy("收尾 https://pan.baidu.com/s/1final 提取码：kf")
        rows = self.wait_for(self.links, lambda r: r and r[-1][0] == "https://pan.baidu.com/s/1final",
                             "the table after the restart")
        restored = [number(link) for link, _ in rows[:-1]]
        print(f"kill -9 after {killed_after:.1f} s of a 100/s flood (about {int(killed_after * 100)} texts "
              f"copied): {len(read)} captures read ({len(waiting)} waiting for dispatch), "
              f"{len(restored)} in the table after the restart")
        self.assertEqual(restored, read)
        self.assertEqual(restored, sorted(set(restored)), "each capture once, in the order read")
        self.assertGreaterEqual(len(read), 100, "the kill came in the middle of the flood")


if __name__ == "__main__":
    unittest.main()
