#!/usr/bin/env python3
"""Fails when a source turns a path into a narrow string or reads a narrow string as a path.

On Windows, std::filesystem::path::string() converts through the ANSI code page: a Chinese folder
comes out garbled (code page 936 read back as UTF-8) or the call throws. Paths travel as
u16string()/wstring() to Qt and as utf::pathToU8() to messages and UTF-8 libraries.
Usage: narrow_paths_check.py SOURCE_DIR
"""
import pathlib
import re
import sys

# (pattern, why) — each pattern is a conversion that only works on a UTF-8 narrow code page.
RULES = [
    (re.compile(r"\.(generic_)?string\(\)"), "path::string() uses the ANSI code page on Windows"),
    (re.compile(r"fromStdString\([^;]*\b(path|Path|PATH|dir|folder|file)\w*\(\)"),
     "a path read into QString as UTF-8 narrow text"),
    (re.compile(r"filesystem::path\([^;]*toStdString\(\)"), "a QString made into a path through narrow text"),
    (re.compile(r"\b(toLocal8Bit|fromLocal8Bit)\("), "local 8-bit text is the ANSI code page on Windows"),
]


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    found = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".cpp", ".h"):
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            for pattern, why in RULES:
                if pattern.search(line):
                    found.append(f"{source.relative_to(root)}:{number}: {why}\n    {line.strip()}")
    if found:
        print("narrow path conversions:\n" + "\n".join(found))
        return 1
    print("no narrow path conversions")
    return 0


if __name__ == "__main__":
    sys.exit(main())
