#!/usr/bin/env python3
"""Checks a release package as a user receives it.

  check_package.py ZIP --mfxrun MFXRUN.exe [--objdump OBJDUMP] [--wine-run WINE-RUN]
  check_package.py --pack-from DIR --out DIR --mfxrun MFXRUN.exe [...]

Unpacks ZIP (or first makes one with pack.py from the libraries in DIR) and checks what it holds:
one folder flickbox-blur-VERSION/ with the files it must hold and nothing else, its name and both
libraries' version blocks naming the version of VERSION, SHA256SUMS, every link of the references
and their HTML pages leading to a file of the package, each stripped library's exports, imports and
resources, and a load of each library by the stand-in host under Wine (mfxrun --info), which must
report the object's identifier and all its routines. Prints each problem and exits 1 when there is
one.
"""
import argparse
import hashlib
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import pack  # noqa: E402

MEMBERS = ["Flickbox.mfx", "Blur.mfx", "video-object.md", "blur-object.md", "video-object.html", "blur-object.html",
           "INSTALL.txt", "SHA256SUMS"]
DOCUMENTS = ["video-object.md", "blur-object.md", "video-object.html", "blur-object.html"]
# Markdown links and images, and HTML href and src attributes.
LINK = re.compile(r'\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)|\b(?:href|src)="([^"]*)"')
# The Windows system DLLs that every machine running the host has (as tests/native allows).
SYSTEM_DLLS = "KERNEL32.dll,USER32.dll,GDI32.dll,OLE32.dll,OLEAUT32.dll,COMDLG32.dll,msvcrt.dll"
# What the stand-in host must report of each library it loads.
REPORTS = {
    "Flickbox.mfx": ['identifier: 0x56494432 "2DIV"', "conditions: 12 (table holds 12)",
                     "actions: 36 (table holds 36)", "expressions: 17 (table holds 17)"],
    "Blur.mfx": ['identifier: 0x426c7552 "RulB"', "conditions: 0 (table holds 0)",
                 "actions: 7 (table holds 7)", "expressions: 0 (table holds 0)"],
}


def run(command):
    """Answers (exit code, what it printed)."""
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return done.returncode, done.stdout.decode("utf-8", "replace").replace("\r", "")


def symbol_count(path):
    """The number of COFF symbols: 0 in a stripped library."""
    with open(path, "rb") as library:
        data = library.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError(f"{path}: not a PE file")
    return struct.unpack_from("<I", data, pe + 4 + 12)[0]


def check_library(path, version, objdump, work):
    name = os.path.basename(path)
    problems = []
    code, headers = run([objdump, "-h", path])
    if code != 0:
        return [f"{name}: objdump cannot read it:\n{headers.strip()}"]
    count = symbol_count(path)
    debug = sorted(set(re.findall(r"\s(\.debug\w*)\s", headers)))
    if count or debug:
        problems.append(f"{name}: not stripped ({count} symbols, sections {debug})")
    checks = []
    if name == "Flickbox.mfx":
        checks.append([sys.executable, os.path.join(ROOT, "tests/native/check_library.py"), "exports", path,
                       "--objdump", objdump, "--def", os.path.join(ROOT, "video/Flickbox.def")])
        checks.append([sys.executable, os.path.join(ROOT, "tests/native/check_library.py"), "imports", path,
                       "--objdump", objdump, "--allow", SYSTEM_DLLS])
        checks.append([sys.executable, os.path.join(ROOT, "tests/native/check_library.py"), "resources", path,
                       "--expect", os.path.join(ROOT, "tests/native/Flickbox.resources.json")])
    else:
        checks.append([sys.executable, os.path.join(ROOT, "tests/native/check_blur_library.py"), path,
                       "--objdump", objdump, "--def", os.path.join(ROOT, "blur/Blur.def"),
                       "--mmfs2-def", os.path.join(ROOT, "host/MMFS2.def")])
    expect = os.path.join(work, name + ".version.json")
    with open(expect, "w", encoding="utf-8") as out:
        json.dump({"version": {"strings": {"PackageVersion": version}}}, out)
    checks.append([sys.executable, os.path.join(ROOT, "tests/native/check_library.py"), "resources", path,
                   "--expect", expect])
    for command in checks:
        code, printed = run(command)
        if code != 0:
            problems.append(f"{name}: {' '.join(os.path.basename(c) for c in command[1:3])}:\n{printed.strip()}")
    return problems


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def broken_links(name, text, members):
    """The links of a document that lead to no file of the package (addresses with a scheme and
    links within the page are not files)."""
    problems = []
    for match in LINK.finditer(text):
        target = match.group(1) or match.group(2)
        if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target) or target.startswith("#"):
            continue
        path = target.split("#", 1)[0]
        resolved = os.path.normpath(os.path.join(os.path.dirname(name), path)).replace(os.sep, "/")
        if resolved not in members:
            problems.append(f"{name}: the link {target!r} leads to no file of the package")
    return problems


def check_load(path, wine_run, mfxrun):
    name = os.path.basename(path)
    code, printed = run([wine_run, mfxrun, "--info", windows_path(path)])
    if code != 0:
        return [f"{name}: mfxrun --info exited {code}:\n{printed.strip()}"]
    return [f"{name}: mfxrun --info does not report {line!r}:\n{printed.strip()}"
            for line in REPORTS[name] if line not in printed.splitlines()]


def check(zip_path, mfxrun, objdump, wine_run):
    version = pack.package_version()
    problems = []
    if os.path.basename(zip_path) != pack.package_name(version):
        problems.append(f"the package is called {os.path.basename(zip_path)}, not {pack.package_name(version)}")
    with tempfile.TemporaryDirectory() as work:
        folder = pack.package_folder(version)
        with zipfile.ZipFile(zip_path) as archive:
            names = archive.namelist()
            outside = [n for n in names if not n.startswith(folder + "/")]
            if outside:
                problems.append(f"the package has {sorted(outside)} outside its folder {folder}/")
            inside = sorted(n[len(folder) + 1:] for n in names if n.startswith(folder + "/"))
            if inside != sorted(MEMBERS):
                problems.append(f"the folder {folder}/ holds {inside}, not {sorted(MEMBERS)}")
            unpacked_top = os.path.join(work, "unpacked")
            for name in names:
                if name.startswith("/") or ".." in name.split("/"):
                    problems.append(f"the entry {name!r} would unpack outside the package's folder")
                    return problems
            archive.extractall(unpacked_top)
        unpacked = os.path.join(unpacked_top, folder)
        if not os.path.isdir(unpacked):
            return problems
        sums = {}
        if not os.path.isfile(os.path.join(unpacked, "SHA256SUMS")):
            return problems
        with open(os.path.join(unpacked, "SHA256SUMS"), encoding="ascii") as listed:
            for line in listed:
                match = re.match(r"^([0-9a-f]{64})  (\S+)$", line.rstrip("\n"))
                if not match:
                    problems.append(f"SHA256SUMS: cannot read {line!r}")
                    continue
                sums[match.group(2)] = match.group(1)
        for name in MEMBERS:
            if name == "SHA256SUMS":
                continue
            member = os.path.join(unpacked, name)
            if not os.path.isfile(member):
                continue
            with open(member, "rb") as data:
                digest = hashlib.sha256(data.read()).hexdigest()
            if sums.get(name) != digest:
                problems.append(f"SHA256SUMS: {name} is {digest}, listed {sums.get(name)}")
        for name in DOCUMENTS:
            document = os.path.join(unpacked, name)
            if os.path.isfile(document):
                with open(document, encoding="utf-8", errors="replace") as text:
                    problems += broken_links(name, text.read(), inside)
        install = os.path.join(unpacked, "INSTALL.txt")
        if os.path.isfile(install):
            with open(install, encoding="utf-8") as text:
                if version not in text.read():
                    problems.append(f"INSTALL.txt does not name version {version}")
        for name in ["Flickbox.mfx", "Blur.mfx"]:
            library = os.path.join(unpacked, name)
            if not os.path.isfile(library):
                continue
            problems += check_library(library, version, objdump, work)
            problems += check_load(library, wine_run, mfxrun)
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("zip", nargs="?")
    parser.add_argument("--pack-from", help="make the package from the libraries in this folder first")
    parser.add_argument("--out", help="where --pack-from writes the package")
    parser.add_argument("--strip", default="i686-w64-mingw32-strip")
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--wine-run", default=os.path.join(ROOT, "scripts", "wine-run"))
    parser.add_argument("--mfxrun", required=True)
    args = parser.parse_args(argv)
    if args.pack_from:
        if not args.out:
            parser.error("--pack-from needs --out")
        args.zip, _ = pack.pack(args.pack_from, args.strip, args.out)
    elif not args.zip:
        parser.error("give the package, or --pack-from")
    problems = check(args.zip, args.mfxrun, args.objdump, args.wine_run)
    for problem in problems:
        print(f"check_package: {problem}")
    if not problems:
        print(f"check_package: {args.zip}: every file there in one folder, sums right, links whole, "
              f"libraries stripped, exported, loaded")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
