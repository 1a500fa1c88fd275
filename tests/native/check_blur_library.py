#!/usr/bin/env python3
"""Native check of Blur.mfx with objdump: its exports are exactly those of Blur.def at their numbers,
it takes MMFS2.dll by ordinal only (and only ordinals MMFS2.def has), and it needs nothing else but
Windows system DLLs.

usage: check_blur_library.py LIBRARY --objdump OBJDUMP --def Blur.def --mmfs2-def MMFS2.def
"""
import argparse
import re
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"}


def def_exports(path):
    """{name: ordinal} of the EXPORTS lines of a .def (NONAME entries included)."""
    entries, noname = {}, set()
    for line in open(path, encoding="ascii"):
        line = line.split(";")[0].strip()
        m = re.match(r"^([A-Za-z_][\w@?$]*)\s+@(\d+)(\s+NONAME)?", line)
        if m:
            entries[m.group(1)] = int(m.group(2))
            if m.group(3):
                noname.add(int(m.group(2)))
    return entries, noname


def parse(dump):
    base = None
    rvas = {}        # ordinal -> present
    names = {}       # name -> ordinal
    imports = {}     # dll -> list of (ordinal or None, name or None)
    section = None
    current = None
    for line in dump.splitlines():
        m = re.match(r"^Export Address Table -- Ordinal Base (\d+)", line.strip())
        if m:
            base = int(m.group(1))
            section = "eat"
            continue
        if line.strip().startswith("[Ordinal/Name Pointer] Table"):
            section = "names"
            continue
        m = re.match(r"^\s*DLL Name: (\S+)", line)
        if m:
            current = m.group(1).lower()
            imports.setdefault(current, [])
            section = "imports"
            continue
        if section == "eat":
            m = re.match(r"^\s*\[\s*(\d+)\] \+base\[\s*(\d+)\]", line)
            if m:
                rvas[int(m.group(2))] = True
            elif line.strip() == "":
                section = None
        elif section == "names":
            m = re.match(r"^\s*\[\s*(\d+)\] (\S+)", line)
            if m:
                names[m.group(2)] = int(m.group(1)) + base
            elif line.strip() == "":
                section = None
        elif section == "imports":
            m = re.match(r"^\s*[0-9a-f]{8}\s+(\d+)\s*(\S*)", line)
            if m and "Hint/Ord" not in line:
                member = m.group(2)
                by_ordinal = member in ("", "<none>")
                imports[current].append((int(m.group(1)), None if by_ordinal else member))
            elif line.strip() == "":
                section = None
    return names, rvas, imports


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("library")
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--def", dest="deffile", required=True)
    parser.add_argument("--mmfs2-def", required=True)
    args = parser.parse_args()

    dump = subprocess.run([args.objdump, "-p", args.library], check=True, capture_output=True,
                          text=True).stdout
    names, rvas, imports = parse(dump)
    expected, _ = def_exports(args.deffile)
    mmfs2, mmfs2_noname = def_exports(args.mmfs2_def)
    problems = []

    if not expected:
        problems.append("no exports read from " + args.deffile)
    for name, ordinal in sorted(expected.items(), key=lambda e: e[1]):
        if names.get(name) != ordinal:
            problems.append("export %s: expected @%d, found %s" % (name, ordinal, names.get(name)))
    for name in sorted(set(names) - set(expected)):
        problems.append("unexpected export %s @%d" % (name, names[name]))
    unnamed = set(rvas) - set(expected.values())
    if unnamed:
        problems.append("exports without a name at %s" % sorted(unnamed))

    taken = imports.get("mmfs2.dll")
    if not taken:
        problems.append("MMFS2.dll is not imported")
    else:
        for ordinal, name in taken:
            if name is not None:
                problems.append("MMFS2.dll import by name: %s" % name)
            elif ordinal not in mmfs2_noname:
                problems.append("MMFS2.dll ordinal %d is not one of the library's" % ordinal)
    for dll in sorted(imports):
        if dll != "mmfs2.dll" and dll not in SYSTEM_DLLS:
            problems.append("imports %s, which a user's machine need not have" % dll)

    for p in problems:
        print(p)
    if problems:
        return 1
    print("%d exports at their numbers; MMFS2.dll by %d ordinals; imports %s" %
          (len(expected), len(taken), ", ".join(sorted(imports))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
