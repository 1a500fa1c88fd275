#!/usr/bin/env python3
"""Checks a built extension library from the outside, without Windows.

  check_library.py exports   --objdump OBJDUMP --def LIB.def LIBRARY
      every export of the .def, by name at its number, and nothing else
  check_library.py imports   --objdump OBJDUMP --allow A.dll,B.dll,... LIBRARY
      the library imports nothing but the DLLs allowed (case does not matter)
  check_library.py resources --expect EXPECTED.json LIBRARY
      strings, bitmaps, data resources and the version block hold what EXPECTED.json says

Prints each problem found and exits 1 when there is one.
"""
import argparse
import json
import re
import struct
import subprocess
import sys

RT_BITMAP, RT_STRING, RT_RCDATA, RT_VERSION = 2, 6, 10, 16


# ---- Exports and imports, as objdump reports them ------------------------------------------------

def read_def(path):
    """Answers {name: ordinal} for named exports and a set of ordinals for NONAME ones."""
    named, unnamed = {}, set()
    in_exports = False
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.split(";", 1)[0].strip()
            if not line:
                continue
            if line.upper() == "EXPORTS":
                in_exports = True
                continue
            if not in_exports:
                continue
            match = re.match(r"^([A-Za-z_][\w@?$]*)\s*@\s*(\d+)(.*)$", line)
            if not match:
                raise ValueError(f"{path}: cannot read export line: {line}")
            name, ordinal, rest = match.group(1), int(match.group(2)), match.group(3).upper()
            if "NONAME" in rest.split():
                unnamed.add(ordinal)
            else:
                named[name] = ordinal
    return named, unnamed


def objdump_private_headers(objdump, library):
    return subprocess.run([objdump, "-p", library], check=True, capture_output=True,
                          text=True).stdout


def read_exports(dump):
    """Answers ({name: ordinal}, set of ordinals with an address) from `objdump -p` text."""
    base_match = re.search(r"Ordinal Base\s+(\d+)", dump)
    if not base_match:
        return {}, set()
    base = int(base_match.group(1))
    addresses = {int(n) for n in re.findall(r"\+base\[\s*(\d+)\]", dump)}
    names = {}
    table = dump.split("[Ordinal/Name Pointer] Table", 1)
    if len(table) == 2:
        for line in table[1].splitlines()[1:]:
            match = re.match(r"^\s*\[\s*(\d+)\]\s+(\S+)\s*$", line)
            if not match:
                break
            names[match.group(2)] = int(match.group(1)) + base
    return names, addresses


def read_imports(dump):
    return re.findall(r"DLL Name:\s*(\S+)", dump)


def check_exports(dump, expected_named, expected_unnamed):
    problems = []
    names, addresses = read_exports(dump)
    if not names and expected_named:
        return ["the library exports no names at all"]
    for name, ordinal in sorted(expected_named.items(), key=lambda item: item[1]):
        if name not in names:
            problems.append(f"missing export {name} @{ordinal}")
        elif names[name] != ordinal:
            problems.append(f"export {name} is @{names[name]}, expected @{ordinal}")
    for name in sorted(set(names) - set(expected_named)):
        problems.append(f"unexpected export {name} @{names[name]}")
    expected_ordinals = set(expected_named.values()) | expected_unnamed
    for ordinal in sorted(addresses - expected_ordinals):
        problems.append(f"unexpected export number @{ordinal}")
    for ordinal in sorted(expected_unnamed - addresses):
        problems.append(f"missing export number @{ordinal}")
    return problems


def check_imports(dump, allowed):
    allowed_lower = {name.lower() for name in allowed}
    imports = read_imports(dump)
    problems = [f"imports {name}, which is not among the DLLs allowed"
                for name in imports if name.lower() not in allowed_lower]
    if not imports:
        problems.append("no import table found")
    return problems


# ---- Resources, read straight from the PE file ----------------------------------------------------

def read_resources(data):
    """Answers {(type, name, language): bytes}; types and names are numbers or strings."""
    if data[:2] != b"MZ":
        raise ValueError("not a PE file")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    section_count = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if resource_rva == 0 or resource_size == 0:
        return {}
    sections = []
    for i in range(section_count):
        header = optional + optional_size + 40 * i
        virtual_size, virtual_address, raw_size, raw_pointer = struct.unpack_from(
            "<IIII", data, header + 8)
        sections.append((virtual_address, max(virtual_size, raw_size), raw_pointer))

    def file_offset(rva):
        for virtual_address, size, raw_pointer in sections:
            if virtual_address <= rva < virtual_address + size:
                return rva - virtual_address + raw_pointer
        raise ValueError(f"address 0x{rva:x} is in no section")

    root = file_offset(resource_rva)

    def entry_id(value):
        if value & 0x80000000:
            offset = root + (value & 0x7FFFFFFF)
            length = struct.unpack_from("<H", data, offset)[0]
            return data[offset + 2:offset + 2 + 2 * length].decode("utf-16-le")
        return value

    def directory(offset):
        named, numbered = struct.unpack_from("<HH", data, offset + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, offset + 16 + 8 * i)
            yield entry_id(name), target

    found = {}
    for type_id, type_target in directory(root):
        for name_id, name_target in directory(root + (type_target & 0x7FFFFFFF)):
            for language, leaf in directory(root + (name_target & 0x7FFFFFFF)):
                rva, size = struct.unpack_from("<II", data, root + leaf)
                start = file_offset(rva)
                found[(type_id, name_id, language)] = data[start:start + size]
    return found


def resources_of_type(resources, type_id):
    return {name: blob for (kind, name, _), blob in resources.items() if kind == type_id}


def read_strings(resources):
    strings = {}
    for block, blob in resources_of_type(resources, RT_STRING).items():
        offset = 0
        for index in range(16):
            length = struct.unpack_from("<H", blob, offset)[0]
            offset += 2
            if length:
                strings[(block - 1) * 16 + index] = blob[offset:offset + 2 * length].decode(
                    "utf-16-le")
            offset += 2 * length
    return strings


def read_version(blob):
    """Answers (fixed file version, fixed product version, {string name: value})."""
    fixed_at = blob.find(struct.pack("<I", 0xFEEF04BD))
    if fixed_at < 0:
        raise ValueError("version block without fixed part")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", blob, fixed_at + 8)

    def dotted(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

    values = {}

    def walk(offset, end):
        while offset + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", blob, offset)
            if length == 0:
                break
            key_end = offset + 6
            while blob[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = blob[offset + 6:key_end].decode("utf-16-le")
            value_at = (key_end + 2 + 3) & ~3
            if kind == 1 and value_length:
                text = blob[value_at:value_at + 2 * value_length].decode("utf-16-le")
                values[key] = text.rstrip("\0")
                children = value_at + 2 * value_length
            else:
                children = value_at + value_length
            walk((children + 3) & ~3, offset + length)
            offset = (offset + length + 3) & ~3

    walk(0, len(blob))
    return dotted(file_ms, file_ls), dotted(product_ms, product_ls), values


def check_resources(resources, expected):
    problems = []
    strings = read_strings(resources)
    for key, text in expected.get("strings", {}).items():
        number = int(key)
        if number not in strings:
            problems.append(f"string {number} is missing")
        elif strings[number] != text:
            problems.append(f"string {number} is {strings[number]!r}, expected {text!r}")
    for number in expected.get("absentStrings", []):
        if number in strings:
            problems.append(f"string {number} should not exist, holds {strings[number]!r}")
    if "stringCount" in expected and len(strings) != expected["stringCount"]:
        problems.append(f"{len(strings)} strings, expected {expected['stringCount']}")

    bitmaps = resources_of_type(resources, RT_BITMAP)
    for key, shape in expected.get("bitmaps", {}).items():
        blob = bitmaps.get(int(key))
        if blob is None:
            problems.append(f"bitmap {key} is missing")
            continue
        _, width, height, _, bits = struct.unpack_from("<IiiHH", blob, 0)
        seen = {"width": width, "height": abs(height), "bits": bits}
        for field, value in shape.items():
            if seen[field] != value:
                problems.append(f"bitmap {key}: {field} {seen[field]}, expected {value}")

    data = resources_of_type(resources, RT_RCDATA)
    for key, hex_bytes in expected.get("rcdata", {}).items():
        blob = data.get(int(key))
        if blob is None:
            problems.append(f"data resource {key} is missing")
        elif blob != bytes.fromhex(hex_bytes):
            problems.append(f"data resource {key} holds {blob.hex()}, expected {hex_bytes}")

    if "version" in expected:
        versions = resources_of_type(resources, RT_VERSION)
        if not versions:
            problems.append("no version block")
        else:
            fixed_file, fixed_product, values = read_version(next(iter(versions.values())))
            want = expected["version"]
            if "fileVersion" in want and fixed_file != want["fileVersion"]:
                problems.append(f"fixed file version {fixed_file}, expected {want['fileVersion']}")
            if "productVersion" in want and fixed_product != want["productVersion"]:
                problems.append(
                    f"fixed product version {fixed_product}, expected {want['productVersion']}")
            for name, value in want.get("strings", {}).items():
                if values.get(name) != value:
                    problems.append(f"version string {name} is {values.get(name)!r}, "
                                    f"expected {value!r}")
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("check", choices=["exports", "imports", "resources"])
    parser.add_argument("library")
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--def", dest="definition")
    parser.add_argument("--allow", default="", help="comma-separated DLL names")
    parser.add_argument("--expect")
    args = parser.parse_args(argv)

    if args.check == "exports":
        named, unnamed = read_def(args.definition)
        problems = check_exports(objdump_private_headers(args.objdump, args.library), named,
                                 unnamed)
    elif args.check == "imports":
        problems = check_imports(objdump_private_headers(args.objdump, args.library),
                                  [name for name in args.allow.split(",") if name])
    else:
        with open(args.expect, encoding="utf-8") as source:
            expected = json.load(source)
        with open(args.library, "rb") as source:
            problems = check_resources(read_resources(source.read()), expected)

    for problem in problems:
        print(f"{args.library}: {problem}")
    if not problems:
        print(f"{args.library}: {args.check} as expected")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
