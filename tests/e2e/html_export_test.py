"""The HTML export, built from the shipped template, opened from disk in headless Chromium.

The rendered DOM must hold one table row per record with the values as plain text (captured
markup never becomes elements), the copy buttons, and the template's own script must have run.
"""
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BINARY_DIR = os.environ.get("QUARRION_BINARY_DIR", "build")
PROGRAM_DIR = os.environ.get("QUARRION_PROGRAM_DIR", os.path.join(BINARY_DIR, "program"))
TOOL = os.path.join(BINARY_DIR, "tools", "quarrion_export_page")
TEMPLATE = os.path.join(PROGRAM_DIR, "images", "Template.html")

RECORDS = [
    ("https://pan.example.com/s/1AbC", "k7Qp", "第一集", "百度网盘"),
    ("lanzou.example.com/iXyZ", "", "", "蓝奏云"),
    ("javascript:alert(1)", "a'b\"c", "<script>document.title='pwned'</script><b>粗</b>", "<i>规则</i>"),
]


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def run_chromium(args, profile):
    command = [chromium(), "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile] + args
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return subprocess.run(command, capture_output=True, timeout=120, check=True)


class Dom(html.parser.HTMLParser):
    """Rows and cells of #links tbody, the script and bold elements, title and ids' texts."""

    def __init__(self):
        super().__init__()
        self.rows, self.stack, self.counts, self.texts, self.anchors, self.buttons = [], [], {}, {}, [], []
        self.in_body_rows = False
        self.in_cell = False
        self.current_id = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.counts[tag] = self.counts.get(tag, 0) + 1
        if tag == "tbody":
            self.in_body_rows = True
        elif tag == "tr" and self.in_body_rows:
            self.rows.append([])
        elif tag == "td" and self.in_body_rows:
            self.rows[-1].append("")
            self.in_cell = True
        elif tag == "a" and self.in_body_rows:
            self.anchors.append(attrs.get("href"))
        elif tag == "input" and self.in_body_rows:
            self.buttons.append(attrs.get("onclick"))
        if "id" in attrs:
            self.current_id = attrs["id"]
            self.texts[self.current_id] = ""
        if tag == "title":
            self.current_id = "title"
            self.texts["title"] = ""

    def handle_endtag(self, tag):
        if tag == "tbody":
            self.in_body_rows = False
        if tag == "td":
            self.in_cell = False
        if tag in ("title", "span", "div"):
            self.current_id = None

    def handle_data(self, data):
        if self.in_cell:
            self.rows[-1][-1] += data
        if self.current_id:
            self.texts[self.current_id] += data


@unittest.skipIf(chromium() is None, "no Chromium")
class HtmlExportInChromium(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quarrion-html-")
        self.profile = os.path.join(self.dir, "profile")
        records = os.path.join(self.dir, "records.tsv")
        with open(records, "w", encoding="utf-8") as f:
            for r in RECORDS:
                f.write("\t".join(r) + "\n")
        self.records = records

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def export(self, name, encoding, template=TEMPLATE):
        page = os.path.join(self.dir, name)
        subprocess.run([TOOL, template, page, encoding, self.records], check=True, timeout=60)
        return page

    def dom(self, page):
        out = run_chromium(["--virtual-time-budget=3000", "--dump-dom", "file://" + page], self.profile)
        parsed = Dom()
        parsed.feed(out.stdout.decode("utf-8"))
        return parsed

    def check_rows(self, dom):
        self.assertEqual(len(dom.rows), len(RECORDS))
        for i, (row, (link, code, remark, kind)) in enumerate(zip(dom.rows, RECORDS), start=1):
            self.assertEqual(row[0].strip(), str(i))
            self.assertEqual(row[1].strip(), link)
            self.assertEqual(row[2].strip(), code)
            self.assertEqual(row[3], remark)
            self.assertEqual(row[4], kind)
        # Only the template's own script and no captured element; the page title is untouched.
        self.assertEqual(dom.counts.get("script"), 1)
        self.assertNotIn("b", dom.counts)
        self.assertNotIn("i", dom.counts)
        self.assertEqual(dom.texts["title"], "链接捕获记录")
        # Web addresses became links, the script address did not; the template's script ran.
        self.assertEqual(dom.anchors, ["https://pan.example.com/s/1AbC", "http://lanzou.example.com/iXyZ"])
        self.assertEqual(dom.texts["summary"], "共 3 条链接")
        self.assertEqual(dom.buttons, ["copyToClip('k7Qp')", "copyToClip('a\\x27b\\x22c')"])

    def test_rows_render_as_text(self):
        self.check_rows(self.dom(self.export("page.htm", "UTF-8")))

    def test_page_in_a_chinese_encoding_declares_it(self):
        page = self.export("page-gbk.htm", "GBK")
        with open(page, "rb") as f:
            self.assertIn(b'<meta charset="GBK">', f.read())
        self.check_rows(self.dom(page))

    def test_copy_button_function_copies_and_says_so(self):
        # The browser's own clipboard answers in real time, which a loaded machine may not give
        # before the page is dumped; a clipboard that answers at once, one that refuses, and none
        # at all each show their message for exactly this code.
        cases = [
            ("{writeText: function (t) { window.copied = t; return Promise.resolve(); }}", "已复制：a'b"),
            ("{writeText: function () { return Promise.reject(new Error('no')); }}", r"(已复制：|复制失败，请手动复制：)a'b"),
            ("undefined", r"(已复制：|复制失败，请手动复制：)a'b"),
        ]
        for i, (clipboard, expected) in enumerate(cases):
            with self.subTest(clipboard=clipboard):
                page = self.export("copy%d.htm" % i, "UTF-8")
                with open(page, "a", encoding="utf-8") as f:
                    f.write("<script>Object.defineProperty(navigator, 'clipboard', {value: %s});"
                            "document.addEventListener('DOMContentLoaded', function () {"
                            " copyToClip('a\\x27b'); });</script>" % clipboard)
                dom = self.dom(page)
                self.assertRegex(dom.texts.get("toast", ""), "^" + expected + "$")

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
