"""What the Python end-to-end tests share: where the built program is, a program folder laid
out as the build lays it out, and a test case that starts programs from one."""
import os
import shutil
import subprocess
import tempfile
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
        on offer until the test ends."""
        post = os.path.join(self.root, "post.txt")
        with open(post, "w", encoding="utf-8") as f:
            f.write(text)
        self.processes.append(subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i", post],
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def tearDown(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.log.close()
        shutil.rmtree(self.root, ignore_errors=True)
