#!/usr/bin/env python3
"""Writes the list of the main window's members for FrameAccess.h.

Reads the class MainFrame in the layout's header and writes one line per
member: ZOR_W(name) for a window (control, panel, notebook), ZOR_S(name)
for a sizer. Menus are left out (FrameAccess reaches the menu bar itself).

    list_members.py code_de.h members_all.inc
"""
import os
import re
import sys

MEMBER = re.compile(r"^\s+(\w+)\*\s+(\w+)(\s*=\s*nullptr)?;")


def main(header, out):
    lines = open(header, encoding="utf-8").read().splitlines()
    members = []
    inside = False
    for line in lines:
        if line.startswith("class MainFrame "):
            inside = True
            continue
        if inside and line.startswith("};"):
            break
        m = MEMBER.match(line) if inside else None
        if not m:
            continue
        kind, name = m.group(1), m.group(2)
        if kind.startswith("wxMenu"):
            continue
        members.append(("ZOR_S" if kind.endswith("Sizer") else "ZOR_W", name))
    if not members:
        sys.exit("no members of MainFrame found in " + header)
    text = "// The main window's members, read from the layout's header by list_members.py.\n"
    text += "".join("%s(%s)\n" % m for m in members)
    old = None
    try:
        old = open(out, encoding="utf-8").read()
    except OSError:
        pass
    if old != text:
        os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
        open(out, "w", encoding="utf-8").write(text)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
