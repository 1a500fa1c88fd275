#!/usr/bin/env python3
"""Makes the release package from built libraries.

  pack.py --libraries DIR --strip STRIP --out DIR

Copies Flickbox.mfx and Blur.mfx from DIR, strips them with STRIP, and writes
OUT/flickbox-blur-VERSION.zip (VERSION from the file VERSION at the top of the tree) holding the two
libraries, the two authors' references, INSTALL.txt and SHA256SUMS. Entries carry a fixed date, so the
same libraries make the same zip. Prints the libraries' sizes before and after stripping and the
zip's path.
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIBRARIES = ["Flickbox.mfx", "Blur.mfx"]
REFERENCES = ["docs/video-object.md", "docs/blur-object.md"]
FIXED_DATE = (2026, 1, 1, 0, 0, 0)


def package_version():
    with open(os.path.join(ROOT, "VERSION"), encoding="ascii") as source:
        return source.readline().strip()


def package_name(version):
    return f"flickbox-blur-{version}.zip"


def pack(libraries_dir, strip, out_dir):
    """Answers (zip path, {library: (size before, size after)})."""
    version = package_version()
    files = {}  # name in the zip -> bytes
    sizes = {}
    with tempfile.TemporaryDirectory() as work:
        for name in LIBRARIES:
            source = os.path.join(libraries_dir, name)
            if not os.path.isfile(source):
                raise SystemExit(f"pack: {source}: no such library (build it first)")
            target = os.path.join(work, name)
            shutil.copyfile(source, target)
            subprocess.run([strip, "--strip-all", target], check=True)
            sizes[name] = (os.path.getsize(source), os.path.getsize(target))
            with open(target, "rb") as built:
                files[name] = built.read()
    for reference in REFERENCES:
        with open(os.path.join(ROOT, reference), "rb") as source:
            files[os.path.basename(reference)] = source.read()
    with open(os.path.join(ROOT, "packaging", "INSTALL.txt"), encoding="utf-8") as source:
        install = source.read().replace("@VERSION@", version)
    files["INSTALL.txt"] = install.replace("\n", "\r\n").encode("utf-8")
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in sorted(files.items()))
    files["SHA256SUMS"] = sums.encode("ascii")

    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, package_name(version))
    partial = path + ".partial"
    with zipfile.ZipFile(partial, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        for name in LIBRARIES + [os.path.basename(r) for r in REFERENCES] + ["INSTALL.txt", "SHA256SUMS"]:
            entry = zipfile.ZipInfo(name, FIXED_DATE)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            archive.writestr(entry, files[name])
    os.replace(partial, path)
    return path, sizes


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--libraries", required=True)
    parser.add_argument("--strip", default="i686-w64-mingw32-strip")
    parser.add_argument("--out", required=True)
    args = parser.parse_args(argv)
    path, sizes = pack(args.libraries, args.strip, args.out)
    for name, (before, after) in sizes.items():
        print(f"pack: {name}: {before} bytes built, {after} stripped ({100 * (before - after) / before:.0f} % less)")
    print(f"pack: {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
