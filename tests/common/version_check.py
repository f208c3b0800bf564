#!/usr/bin/env python3
"""Fails when a file that must write the version out by hand disagrees with the build's.

The program, quarrion-batch, the man page and the metainfo take the version from CMake. Two
files cannot: the README names the package file a user installs, and the Debian changelog is a
history whose newest entry must be the version being built, released on the day the build names.
Usage: version_check.py SOURCE_DIR VERSION RELEASE_DATE
"""
import email.utils
import pathlib
import re
import sys


def problems(root: pathlib.Path, version: str, released: str) -> list:
    found = []
    readme = (root / "README.md").read_text(encoding="utf-8")
    packages = re.findall(r"quarrion_([^_\s`]+)_amd64\.deb", readme)
    if not packages:
        found.append("README.md names no package file")
    found += [f"README.md names quarrion_{v}_amd64.deb, the build makes version {version}"
              for v in packages if v != version]

    changelog = (root / "assets" / "linux" / "changelog").read_text(encoding="utf-8").splitlines()
    head = re.match(r"quarrion \(([^)]+)\)", changelog[0] if changelog else "")
    if not head or head.group(1) != version:
        found.append(f"the changelog's newest entry is {head.group(1) if head else '(none)'}, not {version}")
    trailer = next((line for line in changelog if line.startswith(" -- ")), None)
    if trailer is None:
        found.append("the changelog's newest entry has no trailer line")
    else:
        day = email.utils.parsedate_to_datetime(trailer.split("  ", 1)[-1]).date().isoformat()
        if day != released:
            found.append(f"the changelog's newest entry is dated {day}, the release date is {released}")
    return found


def main() -> int:
    root, version, released = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    found = problems(root, version, released)
    for problem in found:
        print(problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
