#!/usr/bin/env python3
"""Makes the release package from built libraries.

  pack.py --libraries DIR --strip STRIP --out DIR

Copies Flickbox.mfx and Blur.mfx from DIR, strips them with STRIP, and writes
OUT/flickbox-blur-VERSION.zip (VERSION from the file VERSION at the top of the tree) holding, in one
folder flickbox-blur-VERSION/, the two libraries, the two authors' references (as written, and
rendered to HTML beside them, so that their tables read as tables in a browser), INSTALL.txt and
SHA256SUMS. Entries carry a fixed date, so the same libraries make the same zip. Prints the
libraries' sizes before and after stripping and the zip's path.
"""
import argparse
import hashlib
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

try:
    import markdown
except ImportError:
    raise SystemExit("pack: the Python module markdown is missing (Debian's python3-markdown, which "
                     "scripts/setup installs; run this with /usr/bin/python3)")

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIBRARIES = ["Flickbox.mfx", "Blur.mfx"]
REFERENCES = ["docs/video-object.md", "docs/blur-object.md"]
FIXED_DATE = (2026, 1, 1, 0, 0, 0)


def package_version():
    with open(os.path.join(ROOT, "VERSION"), encoding="ascii") as source:
        return source.readline().strip()


def package_name(version):
    return f"flickbox-blur-{version}.zip"


def package_folder(version):
    """The one folder at the top of the zip, which everything is in."""
    return f"flickbox-blur-{version}"


def html_name(reference):
    return os.path.splitext(os.path.basename(reference))[0] + ".html"


def render_html(text):
    """A reference as a page of its own; its links to the other references go to their pages."""
    title = next((line[2:].strip() for line in text.splitlines() if line.startswith("# ")), "Reference")
    body = markdown.markdown(text, extensions=["tables"])
    body = re.sub(r'href="([^":#]+)\.md(#[^"]*)?"', lambda m: f'href="{m.group(1)}.html{m.group(2) or ""}"', body)
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{html.escape(title)}</title>\n"
            "<style>body { font-family: sans-serif; max-width: 72em; margin: 1em auto; padding: 0 1em; }\n"
            "table { border-collapse: collapse; } th, td { border: 1px solid #999; padding: 0.2em 0.4em; "
            "vertical-align: top; text-align: left; }</style>\n"
            f"</head>\n<body>\n{body}\n</body>\n</html>\n")


def stripped(names, from_dir, strip, files, sizes=None):
    """Puts each built file of from_dir, stripped, into files; its sizes before and after into sizes."""
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            source = os.path.join(from_dir, name)
            if not os.path.isfile(source):
                raise SystemExit(f"pack: {source}: no such file (build it first)")
            target = os.path.join(work, name)
            shutil.copyfile(source, target)
            subprocess.run([strip, "--strip-all", target], check=True)
            if sizes is not None:
                sizes[name] = (os.path.getsize(source), os.path.getsize(target))
            with open(target, "rb") as built:
                files[name] = built.read()


def pack(libraries_dir, strip, out_dir):
    """Answers (zip path, {library: (size before, size after)})."""
    version = package_version()
    files = {}  # name in the zip -> bytes
    sizes = {}
    stripped(LIBRARIES, libraries_dir, strip, files, sizes)
    for reference in REFERENCES:
        with open(os.path.join(ROOT, reference), "rb") as source:
            text = source.read()
        files[os.path.basename(reference)] = text
        files[html_name(reference)] = render_html(text.decode("utf-8")).encode("utf-8")
    with open(os.path.join(ROOT, "packaging", "INSTALL.txt"), encoding="utf-8") as source:
        install = source.read().replace("@VERSION@", version)
    files["INSTALL.txt"] = install.replace("\n", "\r\n").encode("utf-8")
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in sorted(files.items()))
    files["SHA256SUMS"] = sums.encode("ascii")

    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, package_name(version))
    partial = path + ".partial"
    folder = package_folder(version)
    order = LIBRARIES + [os.path.basename(r) for r in REFERENCES] + [html_name(r) for r in REFERENCES]
    with zipfile.ZipFile(partial, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        for name in order + ["INSTALL.txt", "SHA256SUMS"]:
            entry = zipfile.ZipInfo(f"{folder}/{name}", FIXED_DATE)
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
