#!/usr/bin/env python3
"""Shows that check_library.py notices what it is there to notice: each case alters one expectation
against a real built library and expects exactly that to be reported.

  check_library_selftest.py --objdump OBJDUMP --def LIB.def --expect EXPECTED.json LIBRARY
"""
import argparse
import copy
import json
import sys
import unittest

import check_library

ARGS = None


class ExportCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dump = check_library.objdump_private_headers(ARGS.objdump, ARGS.library)
        cls.named, cls.unnamed = check_library.read_def(ARGS.definition)

    def test_real_list_passes(self):
        self.assertEqual(check_library.check_exports(self.dump, self.named, self.unnamed), [])

    def test_shifted_number_is_reported(self):
        named = dict(self.named)
        name = next(iter(named))
        named[name] += 1000
        problems = check_library.check_exports(self.dump, named, self.unnamed)
        self.assertTrue(any(name in p and "expected @" in p for p in problems), problems)

    def test_export_not_in_the_list_is_reported(self):
        named = dict(self.named)
        name = next(iter(named))
        del named[name]
        problems = check_library.check_exports(self.dump, named, self.unnamed)
        self.assertTrue(any(p.startswith("unexpected export " + name) for p in problems), problems)

    def test_missing_export_is_reported(self):
        named = dict(self.named, NotThere=9999)
        problems = check_library.check_exports(self.dump, named, self.unnamed)
        self.assertIn("missing export NotThere @9999", problems)

    def test_imports_outside_the_allowed_set_are_reported(self):
        imports = check_library.read_imports(self.dump)
        self.assertTrue(imports)
        problems = check_library.check_imports(self.dump, imports[1:])
        self.assertEqual(len(problems), 1, problems)
        self.assertIn(imports[0], problems[0])


class ResourceCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(ARGS.library, "rb") as source:
            cls.resources = check_library.read_resources(source.read())
        with open(ARGS.expect, encoding="utf-8") as source:
            cls.expected = json.load(source)

    def altered(self, change):
        expected = copy.deepcopy(self.expected)
        change(expected)
        return check_library.check_resources(self.resources, expected)

    def test_real_expectations_pass(self):
        self.assertEqual(check_library.check_resources(self.resources, self.expected), [])

    def test_each_alteration_is_reported(self):
        first_string = next(iter(self.expected["strings"]))

        def string_text(e):
            e["strings"][first_string] += "!"

        def present_string(e):
            e["absentStrings"].append(int(first_string))

        def missing_string(e):
            e["strings"]["65000"] = "nothing here"

        def count(e):
            e["stringCount"] += 1

        def bitmap(e):
            for shape in e.get("bitmaps", {}).values():
                shape["bits"] = 1

        def rcdata(e):
            for key in e.get("rcdata", {}):
                e["rcdata"][key] = "00" + e["rcdata"][key]

        def version(e):
            e["version"]["fileVersion"] = "9.9.9.9"

        def version_text(e):
            e["version"].setdefault("strings", {})["FileVersion"] = "0.0"

        for change in (string_text, present_string, missing_string, count, bitmap, rcdata,
                       version, version_text):
            with self.subTest(change=change.__name__):
                problems = self.altered(change)
                self.assertTrue(problems, "alteration not noticed")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("library")
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--def", dest="definition", required=True)
    parser.add_argument("--expect", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
