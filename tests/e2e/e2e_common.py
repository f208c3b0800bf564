"""What the Python end-to-end tests share: where the built program is, a program folder laid
out as the build lays it out, and a test case that starts programs from one."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

BINARY_DIR = os.environ.get("QUARRION_BINARY_DIR", "build")
PROGRAM_DIR = os.environ.get("QUARRION_PROGRAM_DIR", os.path.join(BINARY_DIR, "program"))


def make_program_folder(root, portable=False):
    """root/program with the program and its images; `portable` adds the marker that keeps the
    program's data beside it."""
    folder = os.path.join(root, "program")
    os.makedirs(folder)
    shutil.copy2(os.path.join(PROGRAM_DIR, "quarrion"), folder)
    images = os.path.join(PROGRAM_DIR, "images")
    if os.path.isdir(images):
        shutil.copytree(images, os.path.join(folder, "images"))
    if portable:
        open(os.path.join(folder, "portable"), "w").close()
    return folder


def read_text(path):
    """The file's text, or nothing while it does not exist."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


class ProgramTestCase(unittest.TestCase):
    """Each test gets a temporary folder `root` with a program folder `folder` in it and a log of
    the program's output; the programs it started (in `processes`) are ended and the folder
    removed after it."""
    prefix = "quarrion-e2e-"

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix=self.prefix)
        self.folder = make_program_folder(self.root)
        self.log = open(os.path.join(self.root, "program.log"), "wb")
        self.processes = []

    def copy(self, text):
        """Puts `text` on the clipboard with xclip, a clipboard client that is not ours; it stays
        on offer until another owner takes the clipboard. Returns once xclip holds the clipboard,
        with the path of its log, where served() counts the reads it answered."""
        self.offers = getattr(self, "offers", 0) + 1
        post = os.path.join(self.root, "post.%d.txt" % self.offers)
        log = os.path.join(self.root, "offer.%d.log" % self.offers)
        with open(post, "w", encoding="utf-8") as f:
            f.write(text)
        with open(log, "wb") as errors:
            self.processes.append(subprocess.Popen(["xclip", "-verbose", "-selection", "clipboard", "-i", post],
                                                   stdout=subprocess.DEVNULL, stderr=errors))
        self.wait_until(lambda: "Waiting for selection requests" in read_text(log), "xclip took the clipboard")
        return log

    @staticmethod
    def served(log):
        """How many reads of its text the xclip writing `log` has answered."""
        return max(read_text(log).count("Waiting for selection request number") - 1, 0)

    def wait_until(self, condition, what, timeout=30):
        """Polls `condition` until it holds; fails the test, naming `what`, after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                self.fail("waited in vain until " + what)
            time.sleep(0.05)

    def tearDown(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.log.close()
        shutil.rmtree(self.root, ignore_errors=True)
