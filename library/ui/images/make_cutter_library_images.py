#!/usr/bin/env python3
"""Draws the cutter library window's pictures: the five button icons it adds
(SVG) and one side view per cutter type (PNG, a plain silhouette of shank
and cutting end). Standard library only; run from this folder."""
import struct
import zlib

INK = "#1D1F21"
W, H = 160, 240
SHANK = (150, 156, 163, 255)
BODY = (70, 110, 170, 255)

ICONS = {
    "btnDuplicate": '<rect x="5" y="5" width="8" height="8" rx="1.5"/>'
                    '<path d="M3 10.5V3.5A0.5 0.5 0 0 1 3.5 3H10.5"/>',
    "btnCopy": '<rect x="5.5" y="5.5" width="7.5" height="8" rx="1.2"/>'
               '<path d="M3 11V3h7"/>',
    "btnPaste": '<rect x="3.5" y="3.5" width="9" height="10" rx="1.2"/>'
                '<path d="M6 3.5V2.5h4v1M6 7h4M6 9.5h4"/>',
    "btnImport": '<path d="M8 2v8M5 7l3 3 3-3M3 12v1.5h10V12"/>',
    "btnExport": '<path d="M8 10V2M5 5l3-3 3 3M3 12v1.5h10V12"/>',
}


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16" '
            f'fill="none" stroke="{INK}" stroke-width="1.3" stroke-linecap="round" '
            f'stroke-linejoin="round">{body}</svg>\n')


def fill(pixels, polygon, colour):
    """Even-odd scanline fill of one polygon."""
    for y in range(H):
        cy = y + 0.5
        xs = []
        for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
            if (y0 <= cy < y1) or (y1 <= cy < y0):
                xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(max(0, int(round(a))), min(W, int(round(b)))):
                pixels[y][x] = colour


def arc(cx, cy, r, start, end, steps=16):
    import math
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


def end_shape(kind):
    """The cutting end below the shank, from y 110 down."""
    l, r, top, bottom = 50, 110, 110, 220
    if kind == "ball":
        return [(l, top), (r, top), (r, bottom - 30)] + arc(80, bottom - 30, 30, 0, 180) + [(l, bottom - 30)]
    if kind == "flat":
        return [(l, top), (r, top), (r, bottom), (l, bottom)]
    if kind == "v":
        return [(l, top), (r, top), (r, 150), (80, bottom), (l, 150)]
    if kind == "engrave":
        return [(l, top), (r, top), (r, 150), (84, bottom), (76, bottom), (l, 150)]
    if kind == "bull":
        return [(l, top), (r, top), (r, bottom - 12)] + arc(r - 12, bottom - 12, 12, 0, 90) + \
               arc(l + 12, bottom - 12, 12, 90, 180) + [(l, bottom - 12)]
    if kind == "drill":
        return [(l + 6, top), (r - 6, top), (r - 6, 196), (80, bottom), (l + 6, 196)]
    if kind == "thread":
        teeth = []
        for i in range(6):
            y = top + i * 18
            teeth += [(r, y), (r - 10, y + 9)]
        side = teeth + [(r, bottom)]
        other = [(l, bottom)] + [(l + (10 if j % 2 else 0), top + 108 - j * 9) for j in range(12)]
        return [(l, top)] + side + other
    if kind == "tapered":
        return [(l, top), (r, top), (92, bottom - 12)] + arc(80, bottom - 12, 12, 0, 180) + [(68, bottom - 12)]
    raise ValueError(kind)


PICTURES = {
    "cutter_qiutou": "ball",
    "cutter_pingdi": "flat",
    "cutter_v": "v",
    "cutter_pingdijiandao": "engrave",
    "cutter_yuanjiaopingdi": "bull",
    "cutter_drill": "drill",
    "cutter_screw": "thread",
    "TaperedBallNose": "tapered",
}


def png(pixels):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + \
            struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    for name, body in ICONS.items():
        with open(f"{name}.svg", "w", encoding="utf-8") as out:
            out.write(svg(body))
    for name, kind in PICTURES.items():
        pixels = [[(0, 0, 0, 0)] * W for _ in range(H)]
        fill(pixels, [(56, 20), (104, 20), (104, 110), (56, 110)], SHANK)
        fill(pixels, end_shape(kind), BODY)
        with open(f"{name}.png", "wb") as out:
            out.write(png(pixels))


if __name__ == "__main__":
    main()
