#!/usr/bin/env python3
"""Draws the images of the main window, the Home page and the splash screen:
the title-bar and menu icons and the Home pictures as SVG, the splash as PNG
and its animation as GIF frames (assembled with ImageMagick's convert when it
is installed; the GIF is committed, so building never needs it). Standard
library only; run from the resources folder."""
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

INK = "#1D1F21"
BLUE = "#246EC8"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def icon(body, size=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 24 24" fill="none" stroke="{INK}" stroke-width="1.6" '
            f'stroke-linecap="round" stroke-linejoin="round">{body}</svg>\n')


def letter_icon(text):
    return icon(f'<rect x="2.5" y="2.5" width="19" height="19" rx="4"/>'
                f'<text x="12" y="16" font-family="sans-serif" font-size="9" fill="{INK}" '
                f'stroke="none" text-anchor="middle">{text}</text>')


MENU = {
    "iconOpen": '<path d="M3 7h6l2 2h10v10H3z"/>',
    "iconNew": '<path d="M6 3h8l4 4v14H6z"/><path d="M12 11v6M9 14h6"/>',
    "iconSave": '<path d="M4 4h13l3 3v13H4z"/><path d="M8 4v5h8V4M8 20v-6h8v6"/>',
    "iconGuide": '<path d="M4 5h7v15H4zM13 5h7v15h-7z"/>',
    "iconWiki": '<circle cx="12" cy="12" r="9"/><path d="M3 12h18M12 3c4 4 4 14 0 18M12 3c-4 4-4 14 0 18"/>',
    "iconDiscord": '<path d="M4 6h16v10H10l-4 4v-4H4z"/>',
    "iconFB": '<rect x="3" y="3" width="18" height="18" rx="4"/><path d="M14 8h-2v12M10 12h6"/>',
    "iconAbout": '<circle cx="12" cy="12" r="9"/><path d="M12 11v6M12 7.5v.5"/>',
    "icoMaterialLib": '<path d="M4 8l8-4 8 4-8 4z"/><path d="M4 12l8 4 8-4M4 16l8 4 8-4"/>',
    "iconCutterLib": '<path d="M10 3h4v7h-4zM11 10h2v8l-1 3-1-3z"/>',
    "iconLanguage": '<circle cx="12" cy="12" r="9"/><path d="M3 12h18M12 3v18"/>',
    "RecentList": '<path d="M8 6h12M8 12h12M8 18h12M4 6h.5M4 12h.5M4 18h.5"/>',
}
LETTERS = {"iconEn": "EN", "iconCN": "简", "iconChineseT": "繁", "iconJapanese": "日"}
TITLE = {
    "projectMenu": '<path d="M4 6h16M4 12h16M4 18h16"/>',
    "save": MENU["iconSave"],
    "setting": '<circle cx="12" cy="12" r="3"/><path d="M12 3v3M12 18v3M3 12h3M18 12h3M5.6 5.6l2.1 2.1M16.3 16.3l2.1 2.1M5.6 18.4l2.1-2.1M16.3 7.7l2.1-2.1"/>',
    "message": '<path d="M6 16V11a6 6 0 0112 0v5l2 2H4z"/><path d="M10 20h4"/>',
    "help": '<circle cx="12" cy="12" r="9"/><path d="M9.5 9.5a2.5 2.5 0 115 0c0 2-2.5 2-2.5 4M12 17v.5"/>',
}


def svg_images():
    for name, body in MENU.items():
        write(f"images/menu/{name}.svg", icon(body))
    for name, text in LETTERS.items():
        write(f"images/menu/{name}.svg", letter_icon(text))
    for name, body in TITLE.items():
        write(f"images/title/{name}.svg", icon(body))
    write("images/ControlImage/Control_dorpRight.svg", icon('<path d="M9 5l7 7-7 7"/>', 12))
    write("images/ControlImage/FileStrorage_Delete.svg",
          icon('<path d="M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13"/>', 16))
    # The empty Home page: an open folder in the program's blue on a pale
    # card, drawn at its natural size (the page centres it, unscaled).
    write("images/HomeEmptyImg.svg",
          '<svg xmlns="http://www.w3.org/2000/svg" width="240" height="160" viewBox="0 0 240 160">'
          '<rect x="0" y="0" width="240" height="160" rx="16" fill="#EAF1FB"/>'
          f'<path d="M60 40h44l12 12h64v68H60z" fill="{BLUE}"/>'
          '<path d="M72 64h108v48H72z" fill="#FFFFFF"/>'
          f'<rect x="84" y="76" width="84" height="8" fill="{BLUE}"/>'
          f'<rect x="84" y="92" width="56" height="8" fill="{BLUE}"/></svg>\n')
    write("images/DefaultPrjImg.svg",
          '<svg xmlns="http://www.w3.org/2000/svg" width="254" height="191" viewBox="0 0 254 191">'
          '<rect width="254" height="191" rx="6" fill="#F6F6F6"/>'
          '<path d="M97 120l30-50 30 50z" fill="#C9CDD3"/></svg>\n')


# --- Splash: a white card with the program's mark and name bar; the
# animation moves a blue band along a track near the bottom.
W, H = 600, 513


def splash_pixel(x, y, frame):
    # Mark: a blue rounded square with a white cutter, centred above.
    cx, cy = x - 300, y - 200
    if abs(cx) <= 70 and abs(cy) <= 70:
        dx, dy = max(abs(cx) - 50, 0), max(abs(cy) - 50, 0)
        if dx * dx + dy * dy <= 400:
            if (abs(cx) <= 12 and -52 <= cy <= -10) or (abs(cx) <= 7 and -10 < cy <= 34 - abs(cx) * 2):
                return (255, 255, 255)
            return (36, 110, 200)
    if 330 <= y <= 346 and 180 <= x <= 420:
        return (29, 31, 33)
    if 430 <= y <= 437 and 100 <= x < 500:
        if frame is not None:
            start = 100 + frame * 25
            if start <= x < start + 100 or x < start + 100 - 400:
                return (36, 110, 200)
        return (220, 224, 230)
    return (250, 251, 252)


def png_bytes(width, height, rgb_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def splash_png(frame):
    rows = [bytes(v for x in range(W) for v in splash_pixel(x, y, frame)) for y in range(H)]
    return png_bytes(W, H, rows)


def title_logo():
    """The program's mark at 32 px for the Home button, sampled from the
    same drawing as images/logo.png (make_logo.py) at 128 px."""
    import importlib.util
    spec = importlib.util.spec_from_file_location("make_logo", os.path.join(os.path.dirname(__file__), "make_logo.py"))
    source = open(spec.origin, encoding="utf-8").read()
    namespace = {}
    exec(source.split("rows = ")[0], namespace)
    size, step = 32, 4
    rows = []
    for y in range(size):
        row = b""
        for x in range(size):
            row += bytes(namespace["pixel"](x * step + step // 2, y * step + step // 2))
        rows.append(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open("images/title/home.png", "wb") as out:
        out.write(png)


def splash_images():
    with open("images/splash.png", "wb") as out:
        out.write(splash_png(None))
    # Debian names ImageMagick 6's tool convert-im6.q16 (convert is an alternative).
    convert = (shutil.which("convert-im6.q16") or shutil.which("magick")
               or shutil.which("convert"))
    if not convert:
        print("ImageMagick's convert is not installed: images/splash.gif left as it is")
        return
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for frame in range(16):
            name = os.path.join(folder, f"frame{frame:02d}.png")
            with open(name, "wb") as out:
                out.write(splash_png(frame))
            names.append(name)
        subprocess.run([convert, "-delay", "8", "-loop", "0", *names, "images/splash.gif"],
                       check=True)


if __name__ == "__main__":
    svg_images()
    title_logo()
    splash_images()
