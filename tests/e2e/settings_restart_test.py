"""Settings, histories and the rule list survive restarts of the real program.

Each run copies the executable and its images into a fresh program folder, starts it under the
test's own X server with a home folder of the test's own, closes the main window the way a window
manager does (WM_DELETE_WINDOW) and reads system.db with Python's sqlite3, a reader that is not
ours. A program folder laid out as the build's (no data in it) keeps its data in the home folder;
a portable one, marked by a file named "portable" or holding a system.db, keeps it beside itself.
"""
import ctypes
import os
import shutil
import sqlite3
import subprocess
import tempfile
import time
import unittest

from e2e_common import make_program_folder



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


def listing(folder):
    """Every file and folder under `folder`, as paths relative to it."""
    found = set()
    for parent, dirs, files in os.walk(folder):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(parent, name), folder))
    return found


def run_and_close(folder, home):
    """Starts the program in its folder with HOME=home, waits for its window, closes it; the exit code."""
    log = open(os.path.join(os.path.dirname(folder), "program.log"), "wb")
    env = dict(os.environ, HOME=home)
    env.pop("XDG_DATA_HOME", None)
    process = subprocess.Popen([os.path.join(folder, "quarrion")], cwd=os.path.dirname(folder),
                               stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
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
        self.home = os.path.join(self.root, "home")
        self.data = os.path.join(self.home, ".local", "share", "Quarrion")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def test_first_start_creates_the_database_with_defaults_in_the_data_folder(self):
        folder = make_program_folder(self.root)
        shipped = listing(folder)
        self.assertEqual(run_and_close(folder, self.home), 0)
        rows = setup_rows(self.data)
        for key, value in {"BlankLink": "1", "BlankIndent": "1", "CleanHtml": "1", "MulScreen": "",
                           "Screen": "0", "ConnectModel": "0"}.items():
            self.assertEqual(rows.get(key), value, key)
        self.assertFalse(any(key.startswith(("Find", "FilterCode")) for key in rows))
        self.assertTrue(rule_rows(self.data), "the preset rules of a new database")
        self.assertEqual(listing(folder), shipped, "the program's folder was written to")

    def test_settings_histories_and_rules_survive_restarts(self):
        for portable in (False, True):
            with self.subTest(portable=portable):
                root = tempfile.mkdtemp(dir=self.root)
                home = os.path.join(root, "home")
                folder = make_program_folder(root, portable)
                shipped = listing(folder)
                data = folder if portable else os.path.join(home, ".local", "share", "Quarrion")
                self.check_restarts(folder, home, data, renew=not portable)
                if portable:
                    self.assertFalse(os.path.exists(home), "a portable program wrote to the home folder")
                else:
                    self.assertEqual(listing(folder), shipped, "the program's folder was written to")

    def check_restarts(self, folder, home, data, renew):
        """With `renew`, each restart runs from a new copy of the program folder, as after
        rm -rf build and a new build."""
        self.assertEqual(run_and_close(folder, home), 0)
        rules = rule_rows(data)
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
        with sqlite3.connect(os.path.join(data, "system.db")) as db:
            for key, value in stored.items():
                db.execute("DELETE FROM setup WHERE name=?", (key,))
                db.execute("INSERT INTO setup (name,value) VALUES (?,?)", (key, value))
            db.execute("INSERT INTO screen (name,expression,sort) VALUES (?,?,?)",
                       ("新规则", "https://x.example.com/*", 99))
        rules = rule_rows(data)
        for run in range(2):
            if renew:
                shutil.rmtree(folder)
                make_program_folder(os.path.dirname(folder))
            self.assertEqual(run_and_close(folder, home), 0)
            rows = setup_rows(data)
            for key, value in stored.items():
                self.assertEqual(rows.get(key), value, "%s after run %d" % (key, run + 1))
            self.assertEqual(rule_rows(data), rules)

    def test_a_folder_holding_a_database_keeps_using_it(self):
        # A program folder used before data folders existed: its system.db stays where it is.
        folder = make_program_folder(self.root, portable=True)
        self.assertEqual(run_and_close(folder, self.home), 0)
        os.remove(os.path.join(folder, "portable"))
        with sqlite3.connect(os.path.join(folder, "system.db")) as db:
            db.execute("INSERT INTO setup (name,value) VALUES ('TipTime','5')")
        self.assertEqual(run_and_close(folder, self.home), 0)
        self.assertEqual(setup_rows(folder).get("TipTime"), "5")
        self.assertFalse(os.path.exists(self.home))

    def test_unusable_database_still_starts_and_closes(self):
        folder = make_program_folder(self.root)
        os.makedirs(os.path.join(self.data, "system.db"))  # stops root too
        self.assertEqual(run_and_close(folder, self.home), 0)
        self.assertTrue(os.path.isdir(os.path.join(self.data, "system.db")))

    def test_a_data_folder_that_cannot_be_made_still_starts_and_closes(self):
        folder = make_program_folder(self.root)
        shipped = listing(folder)
        with open(self.home, "w"):  # a file where the home folder should be: even root cannot make the data folder
            pass
        self.assertEqual(run_and_close(folder, self.home), 0)
        self.assertTrue(os.path.isfile(self.home))
        self.assertEqual(listing(folder), shipped)


if __name__ == "__main__":
    unittest.main()
