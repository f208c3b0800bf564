#!/usr/bin/env python3
"""Fails when a source under src/ includes a folder above its own floor, or a sibling on its floor.

The folders stand on floors, from the ground up; a folder may include its own files and any folder
on a lower floor, and nothing else, so no change can make two folders depend on each other.
README.md's layout section shows the same floors.
Usage: layers_check.py SOURCE_DIR
"""
import pathlib
import re
import sys

FLOORS = [
    ["common"],
    ["clipboard", "preprocess", "store"],
    ["links", "text"],
    ["settings"],
    ["app", "batch"],
]
# Includes between folders of one floor that are allowed all the same, as (from, to).
SIBLING_EDGES = set()

FLOOR_OF = {folder: number for number, folders in enumerate(FLOORS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def included_folder(root, source, name):
    """The src/ folder an include names, or None for a header that is not one of src/'s folders."""
    beside = (source.parent / name).resolve()
    if beside.is_file():
        try:
            return beside.relative_to(root.resolve()).parts[0]
        except ValueError:
            return None
    first = pathlib.PurePosixPath(name).parts[0]
    return first if (root / first).is_dir() else None


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    found = []
    for folder in sorted(p.name for p in root.iterdir() if p.is_dir()):
        if folder not in FLOOR_OF:
            found.append(f"{folder}/: a folder without a floor; add it to FLOORS")
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".cpp", ".h") or not source.is_file():
            continue
        own = source.relative_to(root).parts[0]
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = included_folder(root, source, match.group(1))
            if target is None or target == own or own not in FLOOR_OF or target not in FLOOR_OF:
                continue
            if FLOOR_OF[target] < FLOOR_OF[own] or (own, target) in SIBLING_EDGES:
                continue
            where = "a sibling on its floor" if FLOOR_OF[target] == FLOOR_OF[own] else "a higher floor"
            found.append(f"{source.relative_to(root)}:{number}: {own} (floor {FLOOR_OF[own]}) includes "
                         f"{target} (floor {FLOOR_OF[target]}), {where}\n    {line.strip()}")
    if found:
        print("includes against the layers:\n" + "\n".join(found))
        return 1
    print("every include goes down a floor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
