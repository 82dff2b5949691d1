#!/usr/bin/env python3
"""Draws the material library dialog's images: the fold arrows of the
material list as SVG, and the two stock-shape sketches (a cuboid with its X,
Y and Z edges, a cylinder with its length and diameter) as 150 x 110 PNG.
Standard library only; run from the resources folder."""
import math
import os
import struct
import zlib

INK = (0x1D, 0x1F, 0x21)
BLUE = (0x24, 0x6E, 0xC8)
PAPER = (0xF6, 0xF6, 0xF6)
W, H = 150, 110


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def arrow(path_d):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12" viewBox="0 0 24 24" '
            'fill="none" stroke="#1D1F21" stroke-width="1.6" stroke-linecap="round" '
            f'stroke-linejoin="round"><path d="{path_d}"/></svg>\n').encode()


def png_bytes(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def ellipse_points(cx, cy, rx, ry, start, end, steps=48):
    return [(cx + rx * math.cos(start + (end - start) * i / steps),
             cy + ry * math.sin(start + (end - start) * i / steps)) for i in range(steps + 1)]


def polyline(points):
    return list(zip(points, points[1:]))


def render(strokes):
    """strokes: (colour, width, segments); antialiased by the distance to
    the nearest segment."""
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            colour = PAPER
            for ink, width, segments in strokes:
                d = min(segment_distance(x + 0.5, y + 0.5, a, b) for a, b in segments)
                cover = max(0.0, min(1.0, width / 2 + 0.5 - d))
                if cover > 0:
                    colour = tuple(round(c + (i - c) * cover) for c, i in zip(colour, ink))
            row += bytes(colour)
        rows.append(bytes(row))
    return png_bytes(W, H, rows)


def cuboid():
    front = [(25, 45), (95, 45), (95, 95), (25, 95), (25, 45)]
    top = [(25, 45), (55, 20), (125, 20), (95, 45)]
    side = [(125, 20), (125, 70), (95, 95)]
    return render([(INK, 1.6, polyline(front) + polyline(top) + polyline(side)),
                   (BLUE, 2.2, [((25, 100), (95, 100))]),          # X
                   (BLUE, 2.2, [((100, 97), (130, 72))]),          # Y
                   (BLUE, 2.2, [((130, 20), (130, 66))])])         # Z


def cylinder():
    left = ellipse_points(30, 55, 14, 32, 0, 2 * math.pi)
    right = ellipse_points(120, 55, 14, 32, -math.pi / 2, math.pi / 2)
    body = [((30, 23), (120, 23)), ((30, 87), (120, 87))]
    return render([(INK, 1.6, polyline(left) + polyline(right) + body),
                   (BLUE, 2.2, [((30, 97), (120, 97))]),           # L
                   (BLUE, 2.2, [((9, 23), (9, 87))])])             # D


def main():
    write("images/dropDown.svg", arrow("M5 9l7 7 7-7"))
    write("images/dropUp.svg", arrow("M5 15l7-7 7 7"))
    write("images/dropRight.svg", arrow("M9 5l7 7-7 7"))
    write("images/rough-4axis-1.png", cuboid())
    write("images/rough-4axis-2.png", cylinder())


if __name__ == "__main__":
    main()
