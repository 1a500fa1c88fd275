#!/usr/bin/env python3
"""Makes the package for trying the objects without the host.

  pack_try.py --programs DIR --strip STRIP --out DIR

Writes OUT/flickbox-blur-VERSION-try.zip holding, in one folder flickbox-blur-VERSION-try/, the
stand-in host mfxrun.exe, the stand-in surface library MMFS2.dll and both libraries from DIR
(stripped), the references' worked examples with their media (examples/), mfxrun's document with
its HTML page, TRY.txt and SHA256SUMS. Entries carry the drop-in package's fixed date.
"""
import argparse
import hashlib
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import pack  # noqa: E402

ROOT = pack.ROOT
PROGRAMS = ["mfxrun.exe", "MMFS2.dll"] + pack.LIBRARIES
# The worked examples of both references, as examples/ holds them.
EXAMPLES = ["loop-a-clip.json", "pause-and-click.json", "pause-and-resume.json", "pause-and-resume-one-button.json",
            "switch-files.json", "growing-blur.json"]
MEDIA = ["clip.avi", "clip-b.avi", "background.png", "mask.png"]
DOCUMENT = "docs/mfxrun.md"


def package_name(version):
    return f"flickbox-blur-{version}-try.zip"


def package_folder(version):
    return f"flickbox-blur-{version}-try"


def members():
    """Every file of the package, in its order, by its name inside the folder."""
    return (PROGRAMS + [f"examples/{e}" for e in EXAMPLES] + [f"examples/media/{m}" for m in MEDIA] +
            ["mfxrun.md", "mfxrun.html", "TRY.txt", "SHA256SUMS"])


def pack_try(programs_dir, strip, out_dir):
    version = pack.package_version()
    files = {}
    pack.stripped(PROGRAMS, programs_dir, strip, files)
    for name in EXAMPLES:
        with open(os.path.join(ROOT, "examples", name), "rb") as source:
            files[f"examples/{name}"] = source.read()
    for name in MEDIA:
        with open(os.path.join(ROOT, "examples", "media", name), "rb") as source:
            files[f"examples/media/{name}"] = source.read()
    with open(os.path.join(ROOT, DOCUMENT), "rb") as source:
        text = source.read()
    files["mfxrun.md"] = text
    files["mfxrun.html"] = pack.render_html(text.decode("utf-8")).encode("utf-8")
    with open(os.path.join(HERE, "TRY.txt"), encoding="utf-8") as source:
        files["TRY.txt"] = source.read().replace("@VERSION@", version).replace("\n", "\r\n").encode("utf-8")
    files["SHA256SUMS"] = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n"
                                  for name, data in sorted(files.items())).encode("ascii")

    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, package_name(version))
    partial = path + ".partial"
    folder = package_folder(version)
    with zipfile.ZipFile(partial, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        for name in members():
            entry = zipfile.ZipInfo(f"{folder}/{name}", pack.FIXED_DATE)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            archive.writestr(entry, files[name])
    os.replace(partial, path)
    return path


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--programs", required=True)
    parser.add_argument("--strip", default="i686-w64-mingw32-strip")
    parser.add_argument("--out", required=True)
    args = parser.parse_args(argv)
    print(f"pack_try: {pack_try(args.programs, args.strip, args.out)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
