#!/usr/bin/env python3
"""Writes the program's 16x16 toolbar and list icons as PNG files beside this script.

Each icon is a grid of characters; the palette maps a character to an RGBA colour ("." is clear).
Run it again after changing a grid: python3 make_icons.py
"""
import os
import struct
import zlib

PALETTE = {
    ".": (0, 0, 0, 0),
    "k": (0, 0, 0, 255),        # outline
    "g": (128, 128, 128, 255),  # grey
    "l": (192, 192, 192, 255),  # light grey
    "w": (255, 255, 255, 255),  # white
    "y": (255, 214, 64, 255),   # folder yellow
    "o": (204, 153, 0, 255),    # folder shade
    "b": (0, 64, 192, 255),     # blue
    "c": (96, 160, 255, 255),   # light blue
    "r": (208, 32, 32, 255),    # red
    "e": (0, 140, 60, 255),     # green
    "n": (140, 90, 40, 255),    # brown (door)
}

ICONS = {
    # Two arrows pressing a bar together: make smaller.
    "compress": [
        "................",
        ".......e........",
        ".......e........",
        ".....e.e.e......",
        "......eee.......",
        ".......e........",
        "..kkkkkkkkkkk...",
        "..kcccccccccck..",
        "..kcccccccccck..",
        "..kkkkkkkkkkk...",
        ".......e........",
        "......eee.......",
        ".....e.e.e......",
        ".......e........",
        ".......e........",
        "................",
    ],
    # Two arrows pulling away from a bar: make larger.
    "expand": [
        "................",
        ".......e........",
        "......eee.......",
        ".....e.e.e......",
        ".......e........",
        ".......e........",
        "..kkkkkkkkkkk...",
        "..kcccccccccck..",
        "..kcccccccccck..",
        "..kkkkkkkkkkk...",
        ".......e........",
        ".......e........",
        ".....e.e.e......",
        "......eee.......",
        ".......e........",
        "................",
    ],
    # A red cross.
    "delete": [
        "................",
        "................",
        "..rr........rr..",
        "..rrr......rrr..",
        "...rrr....rrr...",
        "....rrr..rrr....",
        ".....rrrrrr.....",
        "......rrrr......",
        "......rrrr......",
        ".....rrrrrr.....",
        "....rrr..rrr....",
        "...rrr....rrr...",
        "..rrr......rrr..",
        "..rr........rr..",
        "................",
        "................",
    ],
    # A sheet with lines of text.
    "properties": [
        "................",
        "..kkkkkkkkk.....",
        "..kwwwwwwwkk....",
        "..kwwwwwwwkwk...",
        "..kwbbbbwwkkkk..",
        "..kwwwwwwwwwwk..",
        "..kwbbbbbbbwwk..",
        "..kwwwwwwwwwwk..",
        "..kwbbbbbbbwwk..",
        "..kwwwwwwwwwwk..",
        "..kwbbbbbwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwbbbbbbbwwk..",
        "..kwwwwwwwwwwk..",
        "..kkkkkkkkkkkk..",
        "................",
    ],
    # A blue disc with a question mark.
    "help": [
        "................",
        ".....bbbbbb.....",
        "...bbbbbbbbbb...",
        "..bbbbwwwwbbbb..",
        "..bbbwwbbwwbbb..",
        ".bbbbbbbbwwbbbb.",
        ".bbbbbbbwwbbbbb.",
        ".bbbbbbwwbbbbbb.",
        ".bbbbbbwwbbbbbb.",
        ".bbbbbbbbbbbbbb.",
        "..bbbbbwwbbbbb..",
        "..bbbbbwwbbbbb..",
        "...bbbbbbbbbb...",
        ".....bbbbbb.....",
        "................",
        "................",
    ],
    # An arrow pointer with a question mark.
    "whatsthis": [
        "k...............",
        "kk..............",
        "kwk.............",
        "kwwk.......bbb..",
        "kwwwk.....bb.bb.",
        "kwwwwk.......bb.",
        "kwwwwwk.....bb..",
        "kwwwwwwk...bb...",
        "kwwwwkkkk..bb...",
        "kwwkwk..........",
        "kwk.kwk....bb...",
        "kk..kwk....bb...",
        "k....kwk........",
        ".....kwk........",
        "......kk........",
        "................",
    ],
    # An open door with an arrow leaving.
    "exit": [
        "................",
        "..kkkkkkkk......",
        "..knnnnnnk......",
        "..knnnnnnk......",
        "..knnnnnnk..e...",
        "..knnnnnnk..ee..",
        "..knnnnnnkeeeee.",
        "..knnnynnkeeeeee",
        "..knnnnnnkeeeee.",
        "..knnnnnnk..ee..",
        "..knnnnnnk..e...",
        "..knnnnnnk......",
        "..knnnnnnk......",
        "..knnnnnnk......",
        "..kkkkkkkk......",
        "................",
    ],
    # An open folder.
    "folder-open": [
        "................",
        "................",
        ".kkkkk..........",
        ".kyyyyk.........",
        ".kyyyyykkkkkkk..",
        ".kyyyyyyyyyyyk..",
        ".kyykkkkkkkkkkkk",
        ".kyykyyyyyyyyyyk",
        ".kykyyyyyyyyyyk.",
        ".kykyyyyyyyyyyk.",
        ".kkyyyyyyyyyyk..",
        ".kkyyyyyyyyyyk..",
        ".kkkkkkkkkkkkk..",
        "................",
        "................",
        "................",
    ],
    # A closed folder.
    "folder": [
        "................",
        "................",
        ".kkkkk..........",
        ".kyyyyk.........",
        ".kkkkkkkkkkkkkk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kooooooooooook.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
        "................",
    ],
    # A disk drive with its light.
    "drive": [
        "................",
        "................",
        "................",
        "................",
        "...kkkkkkkkkk...",
        "..kllllllllllk..",
        ".kllllllllllllk.",
        ".kkkkkkkkkkkkkk.",
        ".kllllllllllllk.",
        ".kllllllllllelk.",
        ".kggggggggggggk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
        "................",
        "................",
    ],
    # The program: a file squeezed by a clamp.
    "app": [
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kggggggggggggk.",
        ".kkkkkkkkkkkkkk.",
        "......kggk......",
        "...kkkkkkkkkk...",
        "...kwwwwwwwwk...",
        "...kwbbbbbbwk...",
        "...kwwwwwwwwk...",
        "...kwbbbbbbwk...",
        "...kkkkkkkkkk...",
        "......kggk......",
        ".kkkkkkkkkkkkkk.",
        ".kggggggggggggk.",
        ".kkkkkkkkkkkkkk.",
        "................",
    ],
}


def png(rows):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        if len(row) != width:
            raise ValueError("ragged icon grid")
        raw.append(0)  # no filter
        for ch in row:
            raw.extend(PALETTE[ch])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, rows in ICONS.items():
        with open(os.path.join(here, name + ".png"), "wb") as f:
            f.write(png(rows))


if __name__ == "__main__":
    main()
