#!/usr/bin/env python3
"""Draws the program logo (images/logo.png): a rounded blue square with a
white spindle mark. Standard library only; run from the resources folder."""
import struct
import zlib

SIZE = 128


def pixel(x, y):
    cx, cy = x - SIZE / 2 + 0.5, y - SIZE / 2 + 0.5
    half, radius = 60, 22
    dx, dy = max(abs(cx) - (half - radius), 0), max(abs(cy) - (half - radius), 0)
    if dx * dx + dy * dy > radius * radius:
        return (0, 0, 0, 0)
    # White cutter: a shank above a narrower flute that ends in a point.
    if abs(cx) <= 10 and -44 <= cy <= -8:
        return (255, 255, 255, 255)
    if abs(cx) <= 6 and -8 < cy <= 30 - abs(cx) * 2:
        return (255, 255, 255, 255)
    if 36 <= cy <= 42 and abs(cx) <= 40:
        return (255, 255, 255, 255)
    return (36, 110, 200, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\0" + bytes(v for x in range(SIZE) for v in pixel(x, y)) for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n"
       + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9))
       + chunk(b"IEND", b""))
with open("images/logo.png", "wb") as out:
    out.write(png)
