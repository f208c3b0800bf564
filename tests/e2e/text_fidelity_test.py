"""Text mode against Chromium on the HTML pages installed on the machine (/usr/share/doc).

Saved pages through quarrion-batch text against the browser's innerText, and a sample of pages
copied in Chromium (select all, copy) under this test's X server: the text/plain flavour through
the cleanup must come back line for line, the text/html flavour must give the same lines. The
figures are scripts/text-fidelity's; the bounds are the goals the README states.
"""
import importlib.machinery
import os
import sys
import unittest

SOURCE_DIR = os.environ.get("QUARRION_SOURCE_DIR", ".")
BINARY_DIR = os.environ.get("QUARRION_BINARY_DIR", "build")
PROGRAM_DIR = os.environ.get("QUARRION_PROGRAM_DIR", os.path.join(BINARY_DIR, "program"))
BATCH = os.path.join(PROGRAM_DIR, "quarrion-batch")

fidelity = importlib.machinery.SourceFileLoader(
    "text_fidelity", os.path.join(SOURCE_DIR, "scripts", "text-fidelity")).load_module()

PAGES = fidelity.pages(["/usr/share/doc"], 0)
COPIES = 20


def worst(rows, key):
    return sorted(rows, key=key, reverse=True)[:5]


@unittest.skipIf(fidelity.find_chromium() is None, "no Chromium")
@unittest.skipIf(len(PAGES) < 10, "too few HTML pages installed")
class TextAgainstChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        browser = fidelity.Browser()
        try:
            cls.saved = fidelity.saved_pages(BATCH, PAGES, browser)
        finally:
            browser.close()
        cls.plain, cls.formatted = fidelity.copies(BATCH, fidelity.copy_sample(cls.saved), os.environ["DISPLAY"],
                                                   COPIES)
        for name, rows in (("saved pages", cls.saved), ("plain copies", cls.plain),
                           ("formatted copies", cls.formatted)):
            print(fidelity.summary(name, rows), file=sys.stderr)

    def test_saved_pages_lose_nothing(self):
        f = fidelity.figures(self.saved)
        self.assertGreaterEqual(f["pages"], len(PAGES) * 9 // 10, "Chromium failed on many pages")
        losing = [(r["page"], r["lost"], r["chars"]) for r in self.saved if r["lost"] > 0.02 * max(r["chars"], 1)]
        self.assertEqual(losing, [])
        self.assertLessEqual(f["lost"], f["chars"] // 10000, worst(self.saved, lambda r: r["lost"]))

    def test_saved_pages_show_the_browsers_characters(self):
        # Text a page's style sheet hides aside, images as their alternative text as a copy writes them.
        f = fidelity.figures(self.saved)
        self.assertGreaterEqual(f["within_alt"] * 10, f["pages"] * 9,
                                worst(self.saved, lambda r: (r["lost_alt"] + r["extra_alt"]) / max(r["chars_alt"], 1)))

    def test_plain_copies_arrive_whole(self):
        self.assertGreaterEqual(len(self.plain), min(COPIES, 10))
        differing = [(r["page"], r["lost"], r["extra"]) for r in self.plain if not r["match"]]
        self.assertEqual(differing, [])

    def test_formatted_copies_give_the_browsers_lines(self):
        self.assertGreaterEqual(len(self.formatted), min(COPIES, 10))
        f = fidelity.figures(self.formatted)
        self.assertGreaterEqual(f["match"] * 10, f["pages"] * 9,
                                [(r["page"], r["lost"], r["extra"]) for r in self.formatted if not r["match"]])
        self.assertEqual(f["lost"], 0, worst(self.formatted, lambda r: r["lost"]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
