#!/usr/bin/env python3
"""Checks the library graph against the layering written in README.md, and
the size of the source folders.

The README's Layout section lists each library folder under src/ with the
folders it may call, lowest first. Every #include "folder/..." between
folders and every target_link_libraries between the libraries must follow
that list, and a folder may only call folders listed above it, so the graph
has no cycle. A folder under src/ holds at most MOST_SOURCES sources
directly: a larger one is grouped by topic in folders of its own. Prints
each offending edge or folder and exits 1 when there is one.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
SRC = ROOT / "src"
MOST_SOURCES = 40
BEGIN = "<!-- layering begin -->"
END = "<!-- layering end -->"


def read_layering():
    text = (ROOT / "README.md").read_text()
    if BEGIN not in text or END not in text:
        sys.exit("README.md: no layering list between the markers")
    order, allowed = [], {}
    for line in text[text.index(BEGIN):text.index(END)].splitlines():
        m = re.match(r"\s*-\s*`([^`]+)`:(.*)$", line)
        if not m:
            continue
        unit = m.group(1)
        callees = re.findall(r"`([^`]+)`", m.group(2))
        order.append(unit)
        allowed[unit] = set(callees)
    return order, allowed


def unit_of(path, units):
    """The library folder that holds a path under src/ (longest match)."""
    rel = path.relative_to(SRC).as_posix()
    best = None
    for u in units:
        if rel == u or rel.startswith(u + "/"):
            if best is None or len(u) > len(best):
                best = u
    return best


def main():
    order, allowed = read_layering()
    units = set(order)
    faults = []

    # The list itself: a folder calls only folders above it.
    for i, u in enumerate(order):
        for c in allowed[u]:
            if c not in units:
                faults.append(f"README: `{u}` names `{c}`, which is not in the list")
            elif order.index(c) >= i:
                faults.append(f"README: `{u}` calls `{c}`, which is not above it")

    # Include edges.
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    for f in sorted(SRC.rglob("*")):
        if f.suffix not in (".h", ".cpp", ".hpp", ".cc"):
            continue
        own = unit_of(f, units)
        if own is None:
            faults.append(f"{f.relative_to(ROOT)}: folder not in the README's layering")
            continue
        for inc in include.findall(f.read_text(errors="replace")):
            target = SRC / inc
            if "/" not in inc or not target.exists():
                continue
            to = unit_of(target, units)
            if to is None or to == own or to in allowed[own]:
                continue
            faults.append(f"{f.relative_to(ROOT)}: includes {inc} ({own} -> {to})")

    # Link edges: the libraries and programs that each folder defines.
    cmake_files = sorted(SRC.rglob("CMakeLists.txt"))
    owner = {}
    define = re.compile(r"add_(?:library|executable)\(\s*([A-Za-z0-9_]+)")
    for c in cmake_files:
        u = unit_of(c, units)
        for name in define.findall(c.read_text()):
            owner[name] = u
    link = re.compile(r"target_link_libraries\(([^)]*)\)", re.S)
    for c in cmake_files:
        for body in link.findall(c.read_text()):
            words = body.split()
            if not words:
                continue
            own = owner.get(words[0])
            for w in words[1:]:
                to = owner.get(w)
                if own is None or to is None or to == own or to in allowed[own]:
                    continue
                faults.append(f"{c.relative_to(ROOT)}: {words[0]} links {w} ({own} -> {to})")

    # Folder sizes.
    for folder in sorted(p for p in [SRC, *SRC.rglob("*")] if p.is_dir()):
        sources = sum(1 for f in folder.iterdir() if f.suffix in (".cpp", ".cc"))
        if sources > MOST_SOURCES:
            faults.append(f"{folder.relative_to(ROOT)}: {sources} sources directly, more than {MOST_SOURCES}")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} edge(s) or folder(s) against the layering in README.md")
        return 1
    print("Library graph follows the layering in README.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
