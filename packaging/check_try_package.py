#!/usr/bin/env python3
"""Checks the package for trying the objects as a user receives it.

  check_try_package.py ZIP [--wine-run WINE-RUN]
  check_try_package.py --pack-from DIR --out DIR [--wine-run WINE-RUN]

Unpacks ZIP (or first makes one with pack_try.py from the programs in DIR) into a fresh folder and
checks that it holds one folder flickbox-blur-VERSION-try/ with the files it must hold and nothing
else, and its SHA256SUMS; then runs every worked example there, from that folder, as TRY.txt says
(mfxrun.exe under Wine), and checks what each trace shows of it: the events that must fire, in
their turns, and no error or failure. Prints each problem and exits 1 when there is one.
"""
import argparse
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import pack  # noqa: E402
import pack_try  # noqa: E402


def fired(trace, event):
    return [line["turn"] for line in trace if event in line["fired"]]


# What each example's trace must show, as its reference tells it.
EXPECTED = {
    "loop-a-clip.json": lambda t: [("the clip's end answered twice in 8 s", len(fired(t, 0)) == 2)],
    "pause-and-click.json": lambda t: [("paused once", len(fired(t, 0)) == 1),
                                       ("the click in turn 150 resumes it", fired(t, 1) == [150])],
    "pause-and-resume.json": lambda t: [("the left click in turn 30 pauses", fired(t, 0) == [30]),
                                        ("the right click in turn 80 goes on", fired(t, 1) == [80])],
    "pause-and-resume-one-button.json": lambda t: [("each click reaches the flag", fired(t, 0) == [30, 80, 130]),
                                                   ("paused after the first and third", fired(t, 1) == [31, 131]),
                                                   ("going on after the second", fired(t, 2) == [81])],
    "switch-files.json": lambda t: [("switched to the short clip once", len(fired(t, 0)) == 1),
                                    ("and back once", len(fired(t, 1)) == 1)],
    "growing-blur.json": lambda t: [(f"event {e} in turn {25 * (e + 1)}", fired(t, e) == [25 * (e + 1)])
                                    for e in range(4)],
}


def check(zip_path, wine_run):
    problems = []
    version = pack.package_version()
    folder = pack_try.package_folder(version)
    with zipfile.ZipFile(zip_path) as archive:
        names = archive.namelist()
        expected = [f"{folder}/{m}" for m in pack_try.members()]
        if sorted(names) != sorted(expected):
            problems.append(f"members: {sorted(set(names) ^ set(expected))} differ from what the package must hold")
        with tempfile.TemporaryDirectory() as fresh:
            archive.extractall(fresh)
            top = os.path.join(fresh, folder)
            sums = {}
            with open(os.path.join(top, "SHA256SUMS"), encoding="ascii") as listed:
                for line in listed:
                    digest, name = line.rstrip("\n").split("  ", 1)
                    sums[name] = digest
            for name in pack_try.members():
                if name == "SHA256SUMS":
                    continue
                with open(os.path.join(top, name), "rb") as member:
                    if sums.get(name) != hashlib.sha256(member.read()).hexdigest():
                        problems.append(f"{name}: its sum is not the one SHA256SUMS gives")
            for example in pack_try.EXAMPLES:
                trace_path = os.path.join(fresh, example + ".jsonl")
                done = subprocess.run([wine_run, os.path.join(top, "mfxrun.exe"), f"examples/{example}",
                                       "--trace", trace_path], cwd=top, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, timeout=300)
                printed = done.stdout.decode("utf-8", "replace")
                if done.returncode != 0:
                    problems.append(f"{example}: mfxrun exited {done.returncode}:\n{printed}")
                    continue
                with open(trace_path, encoding="utf-8") as lines:
                    trace = [json.loads(line) for line in lines]
                if not trace:
                    problems.append(f"{example}: an empty trace")
                    continue
                for line in trace:
                    if line["errors"] or line.get("failures"):
                        problems.append(f"{example}: turn {line['turn']}: {line['errors'] or line['failures']}")
                        break
                for what, held in EXPECTED[example](trace):
                    if not held:
                        problems.append(f"{example}: not seen: {what}")
                print(f"check_try_package: {example}: {len(trace)} turns, as its reference says"
                      if not any(p.startswith(example) for p in problems) else f"check_try_package: {example}: FAILED")
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("zip", nargs="?")
    parser.add_argument("--pack-from")
    parser.add_argument("--out")
    parser.add_argument("--wine-run", default=os.path.join(pack.ROOT, "scripts", "wine-run"))
    args = parser.parse_args(argv)
    zip_path = args.zip
    if args.pack_from:
        zip_path = pack_try.pack_try(args.pack_from, "i686-w64-mingw32-strip", args.out)
    if not zip_path:
        parser.error("give a ZIP, or --pack-from DIR --out DIR")
    problems = check(zip_path, args.wine_run)
    for p in problems:
        print(f"check_try_package: {p}")
    print(f"check_try_package: {zip_path}: " + ("sound" if not problems else f"{len(problems)} problem(s)"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
