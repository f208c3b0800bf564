"""Settings, histories and the rule list survive restarts of the real program.

Each run copies the executable and its images into a fresh program folder, starts it under the
test's own X server, closes the main window the way a window manager does (WM_DELETE_WINDOW)
and reads system.db with Python's sqlite3, a reader that is not ours.
"""
import ctypes
import os
import shutil
import sqlite3
import subprocess
import tempfile
import time
import unittest

BINARY_DIR = os.environ.get("QUARRION_BINARY_DIR", "build")
PROGRAM_DIR = os.environ.get("QUARRION_PROGRAM_DIR", os.path.join(BINARY_DIR, "program"))


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_delete_window(window_id):
    """What a window manager sends when the user clicks the close button."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("no X display")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window_id
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def make_program_folder(root):
    folder = os.path.join(root, "program")
    os.makedirs(folder)
    shutil.copy2(os.path.join(PROGRAM_DIR, "quarrion"), folder)
    images = os.path.join(PROGRAM_DIR, "images")
    if os.path.isdir(images):
        shutil.copytree(images, os.path.join(folder, "images"))
    return folder


def run_and_close(folder):
    """Starts the program in its folder, waits for its window, closes it; the exit code."""
    log = open(os.path.join(os.path.dirname(folder), "program.log"), "wb")
    process = subprocess.Popen([os.path.join(folder, "quarrion")], cwd=os.path.dirname(folder),
                               stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    try:
        window = None
        deadline = time.monotonic() + 30
        while window is None and time.monotonic() < deadline and process.poll() is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                                   capture_output=True, text=True).stdout.split()
            if found:
                window = int(found[0])
            else:
                time.sleep(0.2)
        if window is None:
            raise AssertionError("the main window did not appear")
        time.sleep(0.5)  # let the start sequence finish before the close arrives
        send_delete_window(window)
        return process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        log.close()


def setup_rows(folder):
    with sqlite3.connect(os.path.join(folder, "system.db")) as db:
        return {name: value for name, value in db.execute("SELECT name,value FROM setup ORDER BY id")}


def rule_rows(folder):
    with sqlite3.connect(os.path.join(folder, "system.db")) as db:
        return db.execute("SELECT id,name,sort FROM screen ORDER BY sort").fetchall()


class SettingsRestart(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="quarrion-e2e-settings-")
        self.folder = make_program_folder(self.root)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def test_first_start_creates_the_database_with_defaults(self):
        self.assertEqual(run_and_close(self.folder), 0)
        rows = setup_rows(self.folder)
        for key, value in {"BlankLink": "1", "BlankIndent": "1", "CleanHtml": "1", "MulScreen": "",
                           "Screen": "0", "ConnectModel": "0"}.items():
            self.assertEqual(rows.get(key), value, key)
        self.assertFalse(any(key.startswith(("Find", "FilterCode")) for key in rows))
        self.assertTrue(rule_rows(self.folder), "the preset rules of a new database")

    def test_settings_histories_and_rules_survive_restarts(self):
        self.assertEqual(run_and_close(self.folder), 0)
        rules = rule_rows(self.folder)
        self.assertGreaterEqual(len(rules), 2)
        ticked = "%d,%d" % (rules[1][0], rules[0][0])
        stored = {
            "TipTime": "3", "AutoSave": "0", "TextCode": "GBK", "EditEnable": "1",
            "BlankLink": "0", "BlankIndent": "1", "CleanHtml": "0", "MulScreen": ticked,
            "Screen": "1", "ConnectModel": "2",
            "Find1": "单引号' 双引号\"", "Replace1": "替换", "Regular1": "1", "Case1": "0",
            "Find2": "b", "Replace2": "", "Regular2": "0", "Case2": "1",
            "FilterCode1": "'\"<噪>", "FilterModel1": "1",
        }
        with sqlite3.connect(os.path.join(self.folder, "system.db")) as db:
            for key, value in stored.items():
                db.execute("DELETE FROM setup WHERE name=?", (key,))
                db.execute("INSERT INTO setup (name,value) VALUES (?,?)", (key, value))
            db.execute("INSERT INTO screen (name,expression,sort) VALUES (?,?,?)",
                       ("新规则", "https://x.example.com/*", 99))
        rules = rule_rows(self.folder)
        for run in range(2):
            self.assertEqual(run_and_close(self.folder), 0)
            rows = setup_rows(self.folder)
            for key, value in stored.items():
                self.assertEqual(rows.get(key), value, "%s after run %d" % (key, run + 1))
            self.assertEqual(rule_rows(self.folder), rules)

    def test_unusable_database_still_starts_and_closes(self):
        os.mkdir(os.path.join(self.folder, "system.db"))  # stops root too
        self.assertEqual(run_and_close(self.folder), 0)
        self.assertTrue(os.path.isdir(os.path.join(self.folder, "system.db")))


if __name__ == "__main__":
    unittest.main()
