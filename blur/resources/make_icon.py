#!/usr/bin/env python3
"""Draws the blur object's 32 x 32 icon as an 8-bit BMP (bitmaps 400 and 401 of Blur.rc).

A blue square with a dark one-pixel edge carries the word BLUR in soft black letters running
diagonally; around it a one-pixel outer frame, mostly in palette entry 0 (magenta, the colour the
editor skips when it draws the icon). Run it from anywhere: it writes BlurIcon.bmp beside itself.
"""
import os
import struct

SIZE = 32
MAGENTA, EDGE, LIGHT_FRAME = 0, 1, 2
SHADES = 16                     # palette 3 .. 18: blue fading to black
FIRST_SHADE = 3

# 3 x 5 letters, one string per row.
GLYPHS = {
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "L": ["#..", "#..", "#..", "#..", "###"],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
}


def palette():
    entries = [(255, 0, 255), (0, 0, 64), (96, 96, 160)]
    for i in range(SHADES):
        t = i / (SHADES - 1)    # 0: the square's blue, 1: black
        entries.append((0, 0, round(224 * (1 - t))))
    entries += [(0, 0, 0)] * (256 - len(entries))
    return entries


def ink():
    """Letter coverage 0..1 on the inner square, the letters stepping down and right."""
    cover = [[0.0] * SIZE for _ in range(SIZE)]
    for n, letter in enumerate("BLUR"):
        ox, oy = 4 + 6 * n, 3 + 6 * n
        for gy, row in enumerate(GLYPHS[letter]):
            for gx, cell in enumerate(row):
                if cell == "#":
                    cover[oy + gy][ox + gx] = 1.0
    # One 3 x 3 box blur (the letters are blurred, as the object blurs).
    soft = [[0.0] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            total = 0.0
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    if 0 <= y + dy < SIZE and 0 <= x + dx < SIZE:
                        total += cover[y + dy][x + dx] * (2 if dx == 0 and dy == 0 else 1)
            soft[y][x] = min(1.0, total / 6)
    return soft


def icon_rows():
    soft = ink()
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if x in (0, SIZE - 1) or y in (0, SIZE - 1):
                # The outer frame: palette entry 0, with a lighter dot at each corner.
                corner = x in (0, SIZE - 1) and y in (0, SIZE - 1)
                row.append(LIGHT_FRAME if corner else MAGENTA)
            elif x in (1, SIZE - 2) or y in (1, SIZE - 2):
                row.append(EDGE)
            else:
                row.append(FIRST_SHADE + round(soft[y][x] * (SHADES - 1)))
        rows.append(row)
    return rows


def bmp():
    rows = icon_rows()
    colours = palette()
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, SIZE * SIZE, 2835, 2835, 256, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
    data = b"".join(bytes(row) for row in reversed(rows))  # bottom row first
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return header + info + table + data


if __name__ == "__main__":
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "BlurIcon.bmp")
    with open(path, "wb") as out:
        out.write(bmp())
