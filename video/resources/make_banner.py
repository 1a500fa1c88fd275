#!/usr/bin/env python3
"""Draws the video library's banner (bitmap 102): 180 x 40 pixels, 24 bits, "Movira object".

Plain Python, no imports beyond the standard library: a tiny hand-made 5 x 7 font scaled by two,
on a dark blue gradient with a film-strip edge. Run it to rewrite Banner.bmp beside this script.
"""
import os
import struct

WIDTH, HEIGHT = 180, 40
TEXT = "Movira object"
SCALE = 2

# 5 x 7 glyphs, one string per row, '#' lit.
GLYPHS = {
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "b": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
    "j": ["...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "c": [".....", ".....", ".###.", "#....", "#....", "#...#", ".###."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


def draw():
    # pixels[y][x] = (r, g, b), y = 0 at the top.
    pixels = []
    for y in range(HEIGHT):
        shade = 40 + (y * 50) // HEIGHT
        pixels.append([(shade // 3, shade // 2, shade + 40) for _ in range(WIDTH)])

    # Film-strip edges: a dark band with light holes along the top and the bottom.
    for band_top in (0, HEIGHT - 5):
        for y in range(band_top, band_top + 5):
            for x in range(WIDTH):
                pixels[y][x] = (16, 16, 20)
        for x in range(3, WIDTH - 3, 9):
            for y in range(band_top + 1, band_top + 4):
                for dx in range(4):
                    pixels[y][x + dx] = (200, 200, 190)

    advance = 6 * SCALE
    text_width = advance * len(TEXT) - SCALE
    left = (WIDTH - text_width) // 2
    top = (HEIGHT - 7 * SCALE) // 2
    for index, char in enumerate(TEXT):
        glyph = GLYPHS[char]
        for row, line in enumerate(glyph):
            for column, lit in enumerate(line):
                if lit != "#":
                    continue
                for sy in range(SCALE):
                    for sx in range(SCALE):
                        x = left + index * advance + column * SCALE + sx
                        y = top + row * SCALE + sy
                        pixels[y][x] = (250, 214, 90)
                        # A one-pixel shadow down and to the right.
                        if x + 1 < WIDTH and y + 1 < HEIGHT and pixels[y + 1][x + 1] != (250, 214, 90):
                            pixels[y + 1][x + 1] = (10, 10, 30)
    return pixels


def write_bmp(path, pixels):
    row_size = (WIDTH * 3 + 3) & ~3
    image_size = row_size * HEIGHT
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    body = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up rows
        for r, g, b in pixels[y]:
            body += bytes((b, g, r))
        body += b"\0" * (row_size - WIDTH * 3)
    with open(path, "wb") as out:
        out.write(header + info + body)


if __name__ == "__main__":
    write_bmp(os.path.join(os.path.dirname(os.path.abspath(__file__)), "Banner.bmp"), draw())
