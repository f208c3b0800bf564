"""The portable Windows download end to end, under Wine: the zip unpacked into a folder whose
name has Chinese and a space, quarrion.exe started from it listening with a stored rule, share
posts put on the clipboard by another Win32 program (as plain text, and once as "HTML Format"
only), and the auto-saved record.xlsx, which stays beside the program, read back with openpyxl.

Run by scripts/test-windows under its own X server (tests/e2e/with-xvfb), which gives:
QUARRION_ZIP (the zip), QUARRION_PUT_CLIPBOARD (the Win32 clipboard writer) and
QUARRION_HELPER_WINEPATH (where that writer's DLLs are). The program is driven through its
control map (QUARRION_E2E_CONTROL_MAP) with xdotool. QUARRION_SCREENSHOT, when set, is where
a PNG of the screen with the main window is written.
"""
import os
import shutil
import sqlite3
import subprocess
import tempfile
import time
import unittest
import zipfile

import openpyxl

ZIP = os.environ["QUARRION_ZIP"]
PUT_CLIPBOARD = os.environ["QUARRION_PUT_CLIPBOARD"]

TEXT_POST = ("第一集 链接: https://pan.baidu.com/s/1AbCd-ef 提取码: ab12 复制这段内容后打开百度网盘手机App\n"
             "第二集 链接：pan.baidu.com/s/2GhIj（提取码：cd34）\n")
HTML_POST = ('<html><body><!--StartFragment--><p>第三集 链接: <a href="https://pan.baidu.com/s/3KlMn">'
             'https://pan.baidu.com/s/3KlMn</a> 提取码: <b>ef56</b></p><!--EndFragment--></body></html>')


def cell_text(value):
    if value is None:
        return ""
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


def wait_for(what, seconds, check):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.3)
    raise AssertionError(f"{what} within {seconds} s")


class UnpackedZip(unittest.TestCase):
    """Each test gets the zip unpacked into a folder of its own."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="quarrion-wine-e2e-")
        with zipfile.ZipFile(ZIP) as z:
            z.extractall(self.root)
            top = {name.split("/")[0] for name in z.namelist()}
        self.assertEqual(len(top), 1, "the zip holds one folder")
        self.folder = os.path.join(self.root, "程序 测试")
        os.rename(os.path.join(self.root, top.pop()), self.folder)
        # The start-up notes wait for a click; this is the folder after the user ticked 不再显示本窗口.
        os.rename(os.path.join(self.folder, "readme.txt"), os.path.join(self.folder, "meread.txt"))
        self.log = open(os.path.join(self.root, "program.log"), "wb")
        self.map = os.path.join(self.root, "map.txt")
        self.processes = []

    def tearDown(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.log.close()
        shutil.rmtree(self.root, ignore_errors=True)


class WineCapture(UnpackedZip):
    def start(self):
        """quarrion.exe from the unpacked folder, with nothing but Wine on its DLL path; it writes
        where its controls are to self.map."""
        env = {k: v for k, v in os.environ.items() if k not in ("WINEPATH", "QT_PLUGIN_PATH")}
        env["QUARRION_E2E_CONTROL_MAP"] = self.map
        process = subprocess.Popen(["wine", os.path.join(self.folder, "quarrion.exe")], cwd=self.root,
                                   stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
        self.processes.append(process)

        def window():
            self.assertIsNone(process.poll(), "quarrion.exe ended")
            return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Quarrion"],
                                  capture_output=True, text=True).stdout.split()
        wait_for("the main window appears", 60, window)
        return process

    def stop(self, process):
        process.kill()
        process.wait()
        subprocess.run(["wineserver", "-w"], timeout=60)

    def click(self, control):
        """Clicks the middle of a control of the main window, as a user would."""
        def where():
            if not os.path.exists(self.map):
                return None
            with open(self.map, encoding="utf-8") as f:
                for line in f:
                    name, x, y, w, h = line.split()
                    if name == control:
                        return int(x) + int(w) // 2, int(y) + int(h) // 2
            return None
        x, y = wait_for(f"{control} is on the screen", 30, where)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        time.sleep(0.5)

    def put(self, kind, text):
        post = os.path.join(self.root, "post." + kind)
        with open(post, "w", encoding="utf-8") as f:
            f.write(text)
        env = dict(os.environ, WINEPATH=os.environ.get("QUARRION_HELPER_WINEPATH", ""))
        subprocess.run(["wine", PUT_CLIPBOARD, kind, post], check=True, env=env, timeout=60)

    def rows(self, workbook, count):
        def read():
            if not os.path.exists(workbook):
                return None
            try:
                book = openpyxl.load_workbook(workbook, read_only=True)
                rows = [[cell_text(v) for v in row] for row in book.worksheets[0].iter_rows(values_only=True)]
                book.close()
            except Exception:  # not written completely yet
                return None
            return rows if len(rows) >= count else None
        return wait_for(f"record.xlsx holds {count} rows", 30, read)

    def test_copied_posts_reach_the_workbook_beside_the_program(self):
        # The first start makes system.db beside the program, with the preset rules; the stored
        # rule is then chosen and listening and auto-save switched on for the next start.
        self.stop(self.start())
        db_path = os.path.join(self.folder, "system.db")
        self.assertTrue(os.path.isfile(db_path), "the data stays beside the program")
        with sqlite3.connect(db_path) as db:
            names = [name for (name,) in db.execute("SELECT name FROM screen ORDER BY sort")]
            self.assertIn("百度网盘", names)
            for key, value in {"AutoStart": "1", "Screen": str(names.index("百度网盘")), "AutoSave": "1"}.items():
                db.execute("DELETE FROM setup WHERE name=?", (key,))
                db.execute("INSERT INTO setup (name,value) VALUES (?,?)", (key, value))

        process = self.start()
        # 清HTML格式: read the HTML of a copy that has it (and the text of one that has not).
        self.click("ctrl_chkFormatText")
        time.sleep(2)  # the poller takes what is on the clipboard now as its starting point
        shot = os.environ.get("QUARRION_SCREENSHOT")
        if shot:
            subprocess.run(["import", "-window", "root", shot], check=True)

        workbook = os.path.join(self.folder, "record.xlsx")
        self.put("text", TEXT_POST)
        rows = self.rows(workbook, 3)
        self.assertEqual(rows[0], ["序号", "链接", "提取码", "备注", "类型"])
        self.assertEqual(rows[1:], [
            ["1", "https://pan.baidu.com/s/1AbCd-ef", "ab12", "", "百度网盘"],
            ["2", "https://pan.baidu.com/s/2GhIj", "cd34", "", "百度网盘"],
        ])

        self.put("html", HTML_POST)
        rows = self.rows(workbook, 4)
        self.assertEqual(rows[3], ["3", "https://pan.baidu.com/s/3KlMn", "ef56", "", "百度网盘"])
        self.assertIsNone(process.poll(), "the program is still running")


def imports(binary):
    """The DLL names a Windows executable or DLL imports, in lower case."""
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", binary], check=True, capture_output=True,
                          text=True).stdout
    return {line.split(":", 1)[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}


class ZipContents(UnpackedZip):
    def test_the_folder_holds_the_programs_and_only_what_they_load(self):
        with zipfile.ZipFile(ZIP) as z:
            entries = {name.split("/")[1] for name in z.namelist()}
        dlls = {e for e in entries if e.lower().endswith(".dll")}
        self.assertEqual(entries - dlls - {"LICENSE.txt"},
                         {"quarrion.exe", "quarrion-batch.exe", "images", "readme.txt", "qtbase_zh_CN.qm",
                          "licenses", "platforms", "styles", "imageformats"})
        plugins = {os.path.join(d, f) for d in ("platforms", "styles", "imageformats")
                   for f in os.listdir(os.path.join(self.folder, d))}
        self.assertEqual(plugins, {os.path.join("platforms", "qwindows.dll"),
                                   os.path.join("styles", "qwindowsvistastyle.dll"),
                                   os.path.join("imageformats", "qico.dll")})
        loaded = set()
        for binary in ["quarrion.exe", "quarrion-batch.exe", *dlls, *plugins]:
            loaded |= imports(os.path.join(self.folder, binary))
        self.assertEqual({d.lower() for d in dlls} - loaded, set(), "DLLs that nothing loads")
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "images", "Template.html")))


if __name__ == "__main__":
    unittest.main()
