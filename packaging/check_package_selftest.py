#!/usr/bin/env python3
"""The package check itself: a package made from the given libraries passes, and each way of spoiling
it is reported.

  check_package_selftest.py --libraries DIR --out DIR --mfxrun MFXRUN.exe
"""
import argparse
import os
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import pack  # noqa: E402


def rewrite(source, target, change):
    """Copies the zip, letting change(members) alter the {name: bytes} it holds."""
    with zipfile.ZipFile(source) as archive:
        members = {name: archive.read(name) for name in archive.namelist()}
    change(members)
    with zipfile.ZipFile(target, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        for name, data in members.items():
            archive.writestr(name, data)


def flip_last_byte(members, name):
    data = bytearray(members[name])
    data[-1] ^= 0xFF
    members[name] = bytes(data)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--libraries", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--mfxrun", required=True)
    args = parser.parse_args(argv)
    shutil.rmtree(args.out, ignore_errors=True)
    good, _ = pack.pack(args.libraries, "i686-w64-mingw32-strip", os.path.join(args.out, "good"))
    unstripped, _ = pack.pack(args.libraries, "true", os.path.join(args.out, "unstripped"))
    name = os.path.basename(good)
    top = pack.package_folder(pack.package_version())

    def at(member):
        return f"{top}/{member}"

    def flatten(members):
        for full in list(members):
            members[full.split("/", 1)[1]] = members.pop(full)

    def add_link(members, member, link):
        members[at(member)] += link.encode("utf-8")

    cases = [  # (what, the package, a part of the report it must give; None: it must pass)
        ("the package as made", good, None),
        ("libraries left unstripped", unstripped, "Flickbox.mfx: not stripped"),
    ]
    spoilers = [
        ("a file missing", lambda m: m.pop(at("INSTALL.txt")), "the folder flickbox-blur-"),
        ("a file too many", lambda m: m.update({at("notes.txt"): b"x"}), "the folder flickbox-blur-"),
        ("a file beside the folder", lambda m: m.update({"notes.txt": b"x"}), "['notes.txt'] outside its folder"),
        ("no folder at the top", flatten, "outside its folder"),
        ("a reference changed after its sum", lambda m: flip_last_byte(m, at("video-object.md")),
         "SHA256SUMS: video-object.md"),
        ("a reference linking a file not in the package",
         lambda m: add_link(m, "video-object.md", "\nSee [the stand-in host](mfxrun.md).\n"),
         "video-object.md: the link 'mfxrun.md' leads to no file of the package"),
        ("a page linking a file not in the package",
         lambda m: add_link(m, "blur-object.html", '<a href="../docs/demo.html#top">demo</a>'),
         "blur-object.html: the link '../docs/demo.html#top' leads to no file of the package"),
        ("a library that is no library", lambda m: m.update({at("Blur.mfx"): b"MZ" + bytes(500)}),
         "Blur.mfx: objdump cannot read it"),
    ]
    for what, change, report in spoilers:
        folder = os.path.join(args.out, what.replace(" ", "-"))
        os.makedirs(folder)
        target = os.path.join(folder, name)
        rewrite(good, target, change)
        cases.append((what, target, report))
    renamed = os.path.join(args.out, "renamed", "flickbox-blur-0.0.1.zip")
    os.makedirs(os.path.dirname(renamed))
    shutil.copyfile(good, renamed)
    cases.append(("a name with another version", renamed, "the package is called flickbox-blur-0.0.1.zip"))

    failures = 0
    for what, package, report in cases:
        done = subprocess.run([sys.executable, os.path.join(HERE, "check_package.py"), package,
                               "--mfxrun", args.mfxrun], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        printed = done.stdout.decode("utf-8", "replace")
        if report is None:
            ok = done.returncode == 0
        else:
            ok = done.returncode == 1 and report in printed
        print(f"{'ok' if ok else 'FAILED'}: {what}")
        if not ok:
            failures += 1
            print(printed)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
