#!/usr/bin/env python3
"""Draws the module's two 16 x 16 operation icons as PNG files beside this script.

Each picture is a grid of characters, one per pixel, looked up in its palette ("." is clear).
Run it again after changing a picture; the PNG files are committed.
"""
import os
import struct
import zlib

PALETTE = {
    ".": (0, 0, 0, 0),
    "k": (64, 64, 64, 255),     # outline
    "w": (255, 255, 255, 255),  # paper
    "g": (160, 160, 160, 255),  # text lines
    "b": (32, 96, 200, 255),    # blue
    "o": (230, 140, 20, 255),   # orange
    "r": (200, 40, 40, 255),    # red
}

RENAME = [
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwggggwkwk....",
    "..kwwwwwwkkkk...",
    "..kwggggggwwk...",
    "..kwwwwwwwwwk...",
    "..kwggggggwwk...",
    "..kwwwwwwwwwk...",
    "..kwbbbbbbbbbbb.",
    "..kwbwwwwwwwwob.",
    "..kwbwwwwwwwwob.",
    "..kwbbbbbbbbbbb.",
    "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...",
    "..kkkkkkkkkkk...",
    "................",
]

# The letters stand on a sheet of their own, outlined, as the rename picture's page does: the
# sheet shows on a dark tool bar, the outline and the letters on a light one.
CASE = [
    "................",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kwwwwbwwwwwwwwwk",
    "kwwwbwbwwwwwwwwk",
    "kwwwbwbwwwwwwwwk",
    "kwwbwwwbwwwwwwwk",
    "kwwbwwwbwwrrrwwk",
    "kwwbbbbbwwwwwrwk",
    "kwbwwwwwbwwrrrwk",
    "kwbwwwwwbwrwwrwk",
    "kwbwwwwwbwwrrrwk",
    "kwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkk",
    "................",
    "................",
]


def png(rows):
    height = len(rows)
    width = len(rows[0])
    raw = b"".join(b"\x00" + b"".join(bytes(PALETTE[c]) for c in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, rows in (("rename.png", RENAME), ("case.png", CASE)):
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), name
        with open(os.path.join(here, name), "wb") as f:
            f.write(png(rows))
