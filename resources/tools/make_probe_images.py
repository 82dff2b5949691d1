#!/usr/bin/env python3
"""Draws the 3D probing wizard's pictures: the card images (SVG) of the
setup tools, features and positions, the icons of the progress dialog's end
states, and the preparation and sequence animations (GIF, written by the
small encoder below). A sequence animation is cut into one scene per caption
window, so every caption shows with its step and the file lasts at least
the windows the wizard times its captions by. Standard library only; run
from the resources folder."""
import math
import os
import struct

# Card pictures -------------------------------------------------------------

INK = "#1D1F21"
STOCK = "#D6AA68"
STOCK_EDGE = "#A8813F"
POCKET = "#8C6A35"
PROBE = "#246EC8"
DOT = "#E5322D"
SETTER = "#5E6670"

CORNERS = ("TopLeft", "TopRight", "BottomLeft", "BottomRight")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def svg(body, w=178, h=100):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{body}</svg>\n')


def probe_svg(x, y, r=7):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{PROBE}" stroke="#FFFFFF" '
            f'stroke-width="1.5"/>')


def arrow(x0, y0, x1, y1):
    return (f'<path d="M{x0} {y0}L{x1} {y1}" stroke="{PROBE}" stroke-width="2" '
            f'stroke-dasharray="4 3" fill="none"/>')


def boss(x=49, y=20, w=80, h=60):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="2" fill="{STOCK}" '
            f'stroke="{STOCK_EDGE}" stroke-width="2"/>')


def pocket():
    return (f'<rect x="24" y="8" width="130" height="84" rx="2" fill="{STOCK}" '
            f'stroke="{STOCK_EDGE}" stroke-width="2"/>'
            f'<rect x="54" y="26" width="70" height="48" fill="{POCKET}"/>')


def corner_point(corner, x0, y0, x1, y1):
    x = x0 if "Left" in corner else x1
    y = y0 if "Top" in corner else y1
    return x, y


def boss_corner_card(corner):
    cx, cy = corner_point(corner, 49, 20, 129, 80)
    sx = -1 if "Left" in corner else 1
    sy = -1 if "Top" in corner else 1
    return svg(boss() + f'<circle cx="{cx}" cy="{cy}" r="5" fill="{DOT}"/>' +
               arrow(cx - sx * 14, cy - sy * 14, cx + sx * 10, cy - sy * 14) +
               arrow(cx - sx * 14, cy - sy * 14, cx - sx * 14, cy + sy * 10) +
               probe_svg(cx - sx * 14, cy - sy * 14))


def pocket_corner_card(corner):
    cx, cy = corner_point(corner, 54, 26, 124, 74)
    sx = -1 if "Left" in corner else 1
    sy = -1 if "Top" in corner else 1
    return svg(pocket() + f'<circle cx="{cx}" cy="{cy}" r="5" fill="{DOT}"/>' +
               arrow(cx - sx * 14, cy - sy * 14, cx, cy - sy * 14) +
               arrow(cx - sx * 14, cy - sy * 14, cx - sx * 14, cy) +
               probe_svg(cx - sx * 14, cy - sy * 14))


def centre_card(kind, axes):
    body = boss(59, 25, 60, 50) if kind == "Boss" else pocket()
    x0, x1 = (49, 129) if kind == "Boss" else (62, 116)
    y0, y1 = (15, 85) if kind == "Boss" else (32, 68)
    if "X" in axes:
        body += arrow(89, 50, x0, 50) + arrow(89, 50, x1, 50)
    if "Y" in axes:
        body += arrow(89, 50, 89, y0) + arrow(89, 50, 89, y1)
    return svg(body + probe_svg(89, 50))


def manual_setting_card(corner):
    cx, cy = corner_point(corner, 49, 20, 129, 80)
    sx = -1 if "Left" in corner else 1
    sy = -1 if "Top" in corner else 1
    setter = (f'<rect x="{cx - 13 if sx > 0 else cx - 13}" y="{cy - 13}" width="26" '
              f'height="26" fill="{SETTER}"/>'
              f'<rect x="{cx - 8}" y="{cy - 8}" width="16" height="16" fill="#2B2F33"/>')
    return svg(boss() + setter + probe_svg(cx - sx * 2, cy - sy * 2, 5))


def tool_card(kind):
    # A side view of the spindle with the tool it holds, over a plate.
    spindle = (f'<rect x="47" y="6" width="24" height="40" rx="3" fill="#5E6670"/>'
               f'<rect x="52" y="46" width="14" height="8" fill="#8E969F"/>')
    plate = f'<rect x="14" y="98" width="90" height="10" fill="{STOCK}"/>'
    if kind == "probe":
        tool = (f'<rect x="54" y="54" width="10" height="26" fill="#9AA3AC"/>'
                f'<rect x="58" y="80" width="2" height="10" fill="{INK}"/>'
                f'<circle cx="59" cy="91" r="3.5" fill="{DOT}"/>')
    elif kind == "rod":
        tool = (f'<rect x="54" y="54" width="10" height="26" fill="#9AA3AC"/>'
                f'<rect x="57" y="80" width="4" height="14" fill="#C0C6CC"/>'
                f'<path d="M80 90l8-8m-4 12l8-8" stroke="#F0B400" stroke-width="2"/>')
    else:
        tool = (f'<rect x="56" y="54" width="6" height="34" fill="#C0C6CC"/>'
                f'<rect x="40" y="88" width="38" height="10" fill="{SETTER}"/>')
    return svg(spindle + tool + plate, 118, 118)


def end_icon(colour, mark):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12" viewBox="0 0 12 12">'
            f'<circle cx="6" cy="6" r="6" fill="{colour}"/>{mark}</svg>\n')


def svg_images():
    d = "images/ControlImage/"
    write(d + "Probe3D_on.svg", tool_card("probe"))
    write(d + "Probe3D_Rod.svg", tool_card("rod"))
    write(d + "Probe3D_ManualToolSetting.svg", tool_card("setter"))
    write(d + "Probe3D_FindBossCorner.svg", boss_corner_card("TopLeft"))
    write(d + "Probe3D_FindPocketCorner.svg", pocket_corner_card("TopLeft"))
    write(d + "Probe3D_FindBossCenter.svg", centre_card("Boss", "XY"))
    write(d + "Probe3D_FindPocketCenter.svg", centre_card("Pocket", "XY"))
    for corner in CORNERS:
        write(d + f"Probe3D_FindBossCorner{corner}.svg", boss_corner_card(corner))
        write(d + f"Probe3D_FindPocketCorner{corner}.svg", pocket_corner_card(corner))
        # The resource names carry the wizard's own spelling.
        write(d + f"Probe3D_ManualTooSetting_{corner}.svg", manual_setting_card(corner))
    for kind in ("Boss", "Pocket"):
        for axes, name in (("X", "XAxis"), ("Y", "YAxis"), ("XY", "XYAxis")):
            write(d + f"Probe3D_Find{kind}Center{name}.svg", centre_card(kind, axes))
    tick = '<path d="M3.2 6.2l1.9 1.9 3.7-4" stroke="#FFFFFF" stroke-width="1.5" fill="none"/>'
    bang = ('<path d="M6 2.8v4" stroke="#FFFFFF" stroke-width="1.5"/>'
            '<circle cx="6" cy="9" r="0.9" fill="#FFFFFF"/>')
    write("images/Basic/success.svg", end_icon("#18CB59", tick))
    write("images/Basic/warning.svg", end_icon("#FF8109", bang))


# GIF encoder -----------------------------------------------------------------

W, H = 193, 108  # half of the wizard's nominal 386 x 216
PALETTE = [
    (35, 37, 38),    # 0 table
    (214, 170, 104),  # 1 stock
    (140, 106, 53),  # 2 pocket floor
    (36, 110, 200),  # 3 probe
    (229, 50, 45),   # 4 red dot
    (24, 203, 89),   # 5 touch mark
    (94, 102, 112),  # 6 tool setter
    (240, 240, 240),  # 7 path
]


def lzw(indices, min_size):
    """GIF's variable-width LZW, codes packed least significant bit first."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = bits = 0

    def emit(code, size):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    def fresh():
        return {(i,): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, size = fresh()
    emit(clear, size)
    w = (indices[0],)
    for k in indices[1:]:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        emit(table[w], size)
        table[wk] = next_code
        next_code += 1
        if next_code > (1 << size) and size < 12:
            size += 1
        if next_code >= 4095:
            emit(clear, size)
            table, next_code, size = fresh()
        w = (k,)
    emit(table[w], size)
    if next_code == (1 << size) and size < 12:
        size += 1
    emit(end, size)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif_bytes(frames, delays_cs):
    """frames: lists of rows of palette indices; delays in 1/100 s. Each
    frame after the first stores only the rectangle that changed."""
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", W, H, 0xF2, 0, 0)  # global table of 8
    for rgb in PALETTE:
        out += bytes(rgb)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    previous = None
    for frame, delay in zip(frames, delays_cs):
        if previous is None:
            x0, y0, x1, y1 = 0, 0, W, H
        else:
            changed = [(x, y) for y in range(H) for x in range(W)
                       if frame[y][x] != previous[y][x]]
            if changed:
                x0 = min(x for x, _ in changed)
                x1 = max(x for x, _ in changed) + 1
                y0 = min(y for _, y in changed)
                y1 = max(y for _, y in changed) + 1
            else:
                x0, y0, x1, y1 = 0, 0, 1, 1
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x04, delay, 0, 0)
        out += b"\x2C" + struct.pack("<HHHHB", x0, y0, x1 - x0, y1 - y0, 0)
        pixels = [frame[y][x] for y in range(y0, y1) for x in range(x0, x1)]
        out += b"\x03" + sub_blocks(lzw(pixels, 3))
        previous = frame
    out += b"\x3B"
    return bytes(out)


# Scenes ----------------------------------------------------------------------

class Canvas:
    def __init__(self, feature):
        self.rows = [[0] * W for _ in range(H)]
        feature(self)

    def box(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(H, int(y1))):
            row = self.rows[y]
            for x in range(max(0, int(x0)), min(W, int(x1))):
                row[x] = c

    def disc(self, cx, cy, r, c):
        for y in range(max(0, int(cy - r)), min(H, int(cy + r) + 1)):
            for x in range(max(0, int(cx - r)), min(W, int(cx + r) + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.rows[y][x] = c

    def copy(self):
        other = Canvas.__new__(Canvas)
        other.rows = [row[:] for row in self.rows]
        return other


# Feature outlines in canvas pixels.
BOSS = (56, 24, 138, 84)
POCKET_OUTER = (20, 8, 174, 100)
POCKET_INNER = (58, 28, 136, 80)
SETTER_SIZE = 18


def draw_boss(c):
    c.box(*BOSS, 1)


def draw_pocket(c):
    c.box(*POCKET_OUTER, 1)
    c.box(*POCKET_INNER, 2)


def draw_setter(c):
    draw_boss(c)
    x, y = BOSS[0] - SETTER_SIZE // 2, BOSS[3] - SETTER_SIZE // 2
    c.box(x, y, x + SETTER_SIZE, y + SETTER_SIZE, 6)


# The probe's radius shows its height: high above the work, low at depth.
HIGH, TOP, LOW = 7.0, 5.0, 3.5


def lerp(a, b, t):
    return a + (b - a) * t


def scene_frames(base, moves, duration_ms, touches, frame_ms=250):
    """The frames of one scene: the probe follows `moves` (x, y, r) key
    points evenly over the scene; `touches` are the marks shown from the
    start. Returns frames, delays (cs) that add up to the scene, and the
    touches the scene leaves (its last point)."""
    count = max(2, math.ceil(duration_ms / frame_ms))
    total_cs = duration_ms // 10
    delays = [total_cs // count] * count
    for i in range(total_cs - sum(delays)):
        delays[i] += 1
    frames = []
    for i in range(count):
        t = i / (count - 1) * (len(moves) - 1)
        k = min(int(t), len(moves) - 2)
        f = t - k
        x, y, r = (lerp(moves[k][j], moves[k + 1][j], f) for j in range(3))
        canvas = base.copy()
        for tx, ty in touches:
            canvas.disc(tx, ty, 2, 5)
        canvas.disc(x, y, r, 3)
        frames.append(canvas.rows)
    return frames, delays


def sequence(feature, scenes, windows, hold_ms=500):
    """One scene per caption window, then a short hold after the last."""
    base = Canvas(feature)
    frames, delays, touches = [], [], []
    for (start, end), (moves, touch) in zip(windows, scenes):
        f, d = scene_frames(base, moves, end - start, touches)
        frames += f
        delays += d
        touches = touches + touch
    f, d = scene_frames(base, [scenes[-1][0][-1]] * 2, hold_ms, touches)
    return frames + f, delays + d


def preparation(feature, target, start):
    """The probe moves over the red dot and waits there."""
    base = Canvas(feature)
    base.disc(target[0], target[1], 3, 4)
    moves = [(start[0], start[1], HIGH), (target[0], target[1], HIGH),
             (target[0], target[1], HIGH)]
    return scene_frames(base, moves, 2000, [])[:2]


def signs(corner):
    return (-1 if "Left" in corner else 1), (-1 if "Top" in corner else 1)


def boss_corner(corner):
    sx, sy = signs(corner)
    cx, cy = corner_point(corner, *BOSS)
    sx0, sy0 = cx - sx * 10, cy - sy * 10  # above the boss near the corner
    ox, oy = cx + sx * 14, cy + sy * 14    # out by the start offsets
    top = ([(sx0, sy0, HIGH), (sx0, sy0, TOP), (sx0, sy0, HIGH)], [])
    along_x = ([(sx0, sy0, HIGH), (ox, sy0, HIGH), (ox, sy0, LOW), (cx + sx * 4, sy0, LOW),
                (ox, sy0, LOW), (ox, sy0, HIGH)], [(cx, sy0)])
    along_y = ([(ox, sy0, HIGH), (sx0, sy0, HIGH), (sx0, oy, HIGH), (sx0, oy, LOW),
                (sx0, cy + sy * 4, LOW), (sx0, oy, LOW), (sx0, oy, HIGH)], [(sx0, cy)])
    windows = [(0, 2500), (2500, 6520), (6520, 12000)]
    return (preparation(draw_boss, (sx0, sy0), (sx0 - sx * 30, sy0 - sy * 10)),
            sequence(draw_boss, [top, along_x, along_y], windows))


def pocket_corner(corner):
    sx, sy = signs(corner)
    cx, cy = corner_point(corner, *POCKET_INNER)
    px, py = cx - sx * 12, cy - sy * 12  # near the inner corner, above the surface
    top = ([(px, py, HIGH), (px, py, TOP), (px, py, HIGH)], [])
    edges = ([(px, py, HIGH), (px, py, LOW), (cx - sx * 4, py, LOW), (px, py, LOW),
              (px, cy - sy * 4, LOW), (px, py, LOW), (px, py, HIGH)], [(cx, py), (px, cy)])
    windows = [(0, 2500), (2500, 9530)]
    return (preparation(draw_pocket, (px, py), (px - sx * 25, py - sy * 5)),
            sequence(draw_pocket, [top, edges], windows))


def centre_moves(x0, x1, y0, y1, axis, outside):
    """Probe both edges along one axis from the centre: out and down for a
    boss, straight to the wall for a pocket."""
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    if axis == "X":
        a, b, touch = (x0 - 10, my), (x1 + 10, my), [(x0, my), (x1, my)]
        near_a, near_b = (x0 - 4, my), (x1 + 4, my)
    else:
        a, b, touch = (mx, y0 - 10), (mx, y1 + 10), [(mx, y0), (mx, y1)]
        near_a, near_b = (mx, y0 - 4), (mx, y1 + 4)
    if outside:
        moves = [(mx, my, HIGH), (a[0], a[1], HIGH), (a[0], a[1], LOW),
                 (near_a[0], near_a[1], LOW), (a[0], a[1], HIGH), (b[0], b[1], HIGH),
                 (b[0], b[1], LOW), (near_b[0], near_b[1], LOW), (b[0], b[1], HIGH),
                 (mx, my, HIGH)]
    else:
        ia = (near_a[0] + (8 if axis == "X" else 0), near_a[1] + (8 if axis == "Y" else 0))
        ib = (near_b[0] - (8 if axis == "X" else 0), near_b[1] - (8 if axis == "Y" else 0))
        moves = [(mx, my, LOW), (ia[0], ia[1], LOW), (mx, my, LOW), (ib[0], ib[1], LOW),
                 (mx, my, LOW)]
    return moves, touch


def boss_centre(axes):
    x0, y0, x1, y1 = BOSS
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    top = ([(mx, my, HIGH), (mx, my, TOP), (mx, my, HIGH)], [])
    scenes = [top] + [centre_moves(x0, x1, y0, y1, a, True) for a in axes]
    ends = {"X": [12530], "Y": [11660], "XY": [12530, 20920]}[axes]
    windows, start = [(0, 2500)], 2500
    for end in ends:
        windows.append((start, end))
        start = end
    return sequence(draw_boss, scenes, windows)


def pocket_centre(axes):
    x0, y0, x1, y1 = POCKET_INNER
    scenes = [centre_moves(x0, x1, y0, y1, a, False) for a in axes]
    windows = {"X": [(0, 7000)], "Y": [(0, 8000)], "XY": [(0, 6900), (6900, 15000)]}[axes]
    return sequence(draw_pocket, scenes, windows)


def manual_setting():
    cx, cy = BOSS[0], BOSS[3]
    half = SETTER_SIZE // 2 - 3
    bottom = ([(cx, cy, HIGH), (cx, cy, LOW), (cx, cy, HIGH)], [])
    edges = ([(cx, cy, LOW), (cx - half, cy, LOW), (cx, cy, LOW), (cx, cy + half, LOW),
              (cx, cy, LOW)], [(cx - half - 3, cy), (cx, cy + half + 3)])
    prep = preparation(draw_setter, (cx, cy), (cx + 30, cy - 20))
    return prep, sequence(draw_setter, [bottom, edges], [(0, 1700), (1700, 5200)])


def write_gif(name, frames_delays):
    frames, delays = frames_delays
    path = "images/ControlImage/" + name
    with open(path, "wb") as out:
        out.write(gif_bytes(frames, delays))


def gif_images():
    for corner in CORNERS:
        prep, seq = boss_corner(corner)
        write_gif(f"Probe3D_FindBossCorner{corner}.gif", prep)
        write_gif(f"Probe3D_FindBossCorner{corner}Sequence.gif", seq)
        prep, seq = pocket_corner(corner)
        write_gif(f"Probe3D_FindPocketCorner{corner}.gif", prep)
        write_gif(f"Probe3D_FindPocketCorner{corner}Sequence.gif", seq)
    x0, y0, x1, y1 = BOSS
    write_gif("Probe3D_FindBossCenter.gif",
              preparation(draw_boss, ((x0 + x1) / 2, (y0 + y1) / 2), (x0 - 20, y0)))
    x0, y0, x1, y1 = POCKET_INNER
    write_gif("Probe3D_FindPocketCenter.gif",
              preparation(draw_pocket, ((x0 + x1) / 2, (y0 + y1) / 2), (x0 + 6, y0 + 6)))
    for axes in ("X", "Y", "XY"):
        write_gif(f"Probe3D_FindBossCenter{axes}Sequence.gif", boss_centre(axes))
        write_gif(f"Probe3D_FindPocketCenter{axes}Sequence.gif", pocket_centre(axes))
    prep, seq = manual_setting()
    write_gif("Probe3D_ManualToolSetting_BottomLeft.gif", prep)
    write_gif("Probe3D_ManualToolSetting_BottomLeft_Sequence.gif", seq)


if __name__ == "__main__":
    svg_images()
    gif_images()
