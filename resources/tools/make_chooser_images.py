#!/usr/bin/env python3
"""Draws the pictures of the new-project choosers and the Design page's side
panels: the machining-mode cards, the toolpath kind cards, the information
icon, the file-type badges of the file list, the left tool menu's icons and
the stock panel's pictures. Everything is drawn as SVG; the pictures the
program names as PNG or JPEG are rasterised from that SVG with ImageMagick
(convert-im6.q16). The results are committed, so building never needs it.
Standard library only; run from the resources folder."""
import os
import shutil
import subprocess
import tempfile

INK = "#1D1F21"
BLUE = "#246EC8"
PALE = "#EAF1FB"
GREY = "#C9CDD3"
ORANGE = "#E8833A"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def card(body, width=260, height=150, ground=PALE):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><rect width="{width}" height="{height}" rx="8" stroke="none" '
            f'fill="{ground}"/>{body}</svg>\n')


def raster(svg_text, target, ground=PALE):
    """Writes `target` (PNG or JPEG by its suffix) from the SVG text, on a
    ground of the card's colour (neither format keeps the rounded corners'
    transparency here)."""
    convert = shutil.which("convert-im6.q16")
    if not convert:
        raise SystemExit("convert-im6.q16 (ImageMagick) is needed for the PNG and JPEG pictures")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "picture.svg")
        with open(source, "w", encoding="utf-8") as out:
            out.write(svg_text)
        subprocess.run([convert, "-background", ground, source, "-flatten", "-strip", target],
                       check=True)


# Drawings shared by several cards (x, y are the middle of a 260 x 150 card).
def stock_block(x=130, y=92):
    return (f'<path d="M{x-70} {y-10}l70-25 70 25-70 25z" fill="#FFFFFF" stroke="{INK}" '
            f'stroke-width="1.5"/><path d="M{x-70} {y-10}v22l70 25v-22z" fill="{GREY}" '
            f'stroke="{INK}" stroke-width="1.5"/><path d="M{x} {y+15}v22l70-25v-22z" '
            f'fill="#DADDE2" stroke="{INK}" stroke-width="1.5"/>')


def cutter(x=130, y=20, length=50):
    return (f'<rect x="{x-7}" y="{y}" width="14" height="{length-18}" fill="{GREY}" '
            f'stroke="{INK}" stroke-width="1.5"/><path d="M{x-7} {y+length-18}h14v14l-7 6-7-6z" '
            f'fill="{BLUE}" stroke="{INK}" stroke-width="1.5"/>')


def cylinder(x=130, y=80, length=150, radius=28, fill=GREY):
    return (f'<rect x="{x-length/2}" y="{y-radius}" width="{length}" height="{2*radius}" '
            f'fill="{fill}" stroke="{INK}" stroke-width="1.5"/>'
            f'<ellipse cx="{x-length/2}" cy="{y}" rx="9" ry="{radius}" fill="#FFFFFF" '
            f'stroke="{INK}" stroke-width="1.5"/>'
            f'<ellipse cx="{x+length/2}" cy="{y}" rx="9" ry="{radius}" fill="{fill}" '
            f'stroke="{INK}" stroke-width="1.5"/>')


def path_line(d, colour=BLUE, width=3):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def label(text, x=14, y=24, size=13, colour=INK):
    return (f'<text x="{x}" y="{y}" font-family="sans-serif" font-size="{size}" '
            f'font-weight="bold" fill="{colour}">{text}</text>')


MODE_CARDS = {
    # name: (file, body)
    "Machining2Dmodels.svg": label("2D") + stock_block() + path_line(
        "M95 84h70v16h-70z") + path_line("M108 92h44", ORANGE, 2),
    "Maching3Dmodels.svg": label("3D") + stock_block() +
    '<path d="M105 80l25-10 25 10-25 10z" fill="#FFFFFF" stroke="#246EC8" stroke-width="2"/>'
    '<path d="M105 80v-18l25-10 25 10v18" fill="none" stroke="#246EC8" stroke-width="2"/>',
    "MachingPCB.svg": label("PCB") +
    '<rect x="60" y="40" width="140" height="86" rx="4" fill="#2E7D4F"/>' + path_line(
        "M80 60h40v30h50M80 110h30l20-20M150 60h30", "#F2C14E", 3) +
    '<circle cx="80" cy="60" r="4" fill="#F2C14E"/><circle cx="170" cy="90" r="4" '
    'fill="#F2C14E"/><circle cx="80" cy="110" r="4" fill="#F2C14E"/>',
    "3_mode.svg": label("3 axes") + stock_block() + cutter() + path_line(
        "M40 130h40M40 130v-40M40 130l-22 14", INK, 2),
    "4_mode.svg": label("4 axes") + cylinder() + cutter(130, 4, 44) + path_line(
        "M210 40a14 14 0 1 1-6-10", ORANGE, 2.5),
}
MODE_RASTERS = {
    "Machining_Laser.png": label("Laser") + stock_block() +
    '<path d="M130 20v62" stroke="#E53935" stroke-width="3"/>'
    '<rect x="116" y="8" width="28" height="16" fill="' + INK + '"/>' + path_line(
        "M100 92h60", "#E53935", 2),
    "3drelief_mode.png": label("Relief") + stock_block() +
    '<path d="M92 86c10-14 24-14 38-6s28 8 38-4" fill="none" stroke="#246EC8" '
    'stroke-width="3"/><circle cx="130" cy="84" r="8" fill="#FFFFFF" stroke="#246EC8" '
    'stroke-width="2"/>',
    "4drelief_mode.png": label("Rotary") + cylinder() + path_line(
        "M70 80c10-16 20 16 30 0s20 16 30 0 20 16 30 0 20 16 30 0", BLUE, 3),
    "Machining_CNC.png": label("CNC") + stock_block() + cutter() + path_line(
        "M100 92h60", ORANGE, 2),
}

# The toolpath kind cards, 280 x 150.
KIND_CARDS = {
    "2D_Pocket.png": ("2D Pocket", '<rect x="90" y="55" width="100" height="60" fill="'
                      + BLUE + '" opacity="0.35"/>' + path_line(
                          "M90 55h100v60h-100zM102 67h76v36h-76zM114 79h52v12h-52z")),
    "2D_Contour.png": ("2D Contour", '<rect x="96" y="60" width="88" height="50" fill="'
                       + GREY + '"/>' + path_line("M88 52h104v66h-104z")),
    "2D_Drilling.png": ("2D Drilling", ''.join(
        f'<circle cx="{x}" cy="85" r="12" fill="#FFFFFF" stroke="{BLUE}" stroke-width="3"/>'
        f'<path d="M{x-4} 85h8M{x} 81v8" stroke="{INK}" stroke-width="1.5"/>'
        for x in (100, 140, 180))),
    "2D_Thread.png": ("2D Thread", ''.join(
        f'<circle cx="140" cy="85" r="{r}" fill="none" stroke="{BLUE}" stroke-width="3"/>'
        for r in (30, 20, 10))),
    "2D_Chamfer.png": ("2D Chamfer", '<path d="M90 115v-40l20-20h80v60z" fill="' + GREY
                       + '" stroke="' + INK + '" stroke-width="1.5"/>' + path_line(
                           "M90 75l20-20", ORANGE, 4)),
    "Laser_Vector.png": ("Laser Vector", path_line(
        "M90 110l30-50 30 50 30-50", "#E53935", 3)),
    "Laser_Image.png": ("Laser Image", ''.join(
        f'<path d="M90 {y}h100" stroke="{INK}" stroke-width="2" opacity="{o}"/>'
        for y, o in ((60, 0.3), (70, 0.6), (80, 0.9), (90, 0.6), (100, 0.3), (110, 0.15)))),
    "3D_Relief.png": ("3D Relief", '<path d="M70 110c20-40 40-50 70-20s50 10 70-20v40H70z" '
                      'fill="' + GREY + '" stroke="' + INK + '" stroke-width="1.5"/>' + path_line(
                          "M70 104c20-40 40-50 70-20s50 10 70-20")),
    "3D_Pocket.png": ("3D Pocket", stock_block(140, 92) + '<path d="M115 82l25-9 25 9-25 9z" '
                      'fill="' + BLUE + '" opacity="0.5"/>'),
    "3D_Contour.png": ("3D Contour", stock_block(140, 92) + path_line(
        "M62 82l78-28 78 28-78 28z")),
    "3D_Drilling.png": ("3D Drilling", stock_block(140, 92) + ''.join(
        f'<ellipse cx="{x}" cy="82" rx="8" ry="4" fill="{BLUE}"/>' for x in (115, 140, 165))),
    "3D_Chamfer.png": ("3D Chamfer", stock_block(140, 92) + path_line(
        "M70 82l70-25 70 25", ORANGE, 4)),
    "3D_Thread.png": ("3D Thread", stock_block(140, 92) + path_line(
        "M130 60v28M150 60v28M130 64l20 6M130 72l20 6M130 80l20 6", BLUE, 2.5)),
    "4Axis_Relief.png": ("Rotary Carving", cylinder(140, 85, 170, 30) + path_line(
        "M70 85c10-16 20 16 30 0s20 16 30 0 20 16 30 0 20 16 30 0 20 16 30 0", BLUE, 3)),
}
KIND_JPEGS = {
    "VToolPath.jpg": ("V-Carve", path_line("M90 60l25 50 25-50 25 50 25-50", BLUE, 4) +
                      '<path d="M130 30l10 18 10-18z" fill="' + INK + '"/>'),
}

# File-type badges of the file list: a page with the suffix on a coloured band.
SUFFIXES = ["png", "pcb", "pho", "sol", "cmp", "obj", "step", "jpg", "xln", "grb", "gtp",
            "gto", "gts", "gtl", "gpt", "wt5", "gpb", "gbp", "gbo", "gbr", "gbs", "gbl", "gdl",
            "drl", "txt", "dxf", "top", "stp", "stl", "svg", "gm1", "gm2", "gm3", "gm4", "gko",
            "bmp", "bot", "rou", "art"]
IMAGE_SUFFIXES = {"png", "jpg", "bmp", "svg"}
MODEL_SUFFIXES = {"obj", "step", "stp", "stl"}


def suffix_badge(suffix):
    colour = "#3C9A5F" if suffix in IMAGE_SUFFIXES else (
        BLUE if suffix in MODEL_SUFFIXES else ("#8E5BD0" if suffix in ("dxf", "txt") else ORANGE))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="46" height="46" viewBox="0 0 46 46">'
            '<path d="M10 4h19l9 9v29H10z" fill="#FFFFFF" stroke="#9AA0A6" stroke-width="1.5"/>'
            '<path d="M29 4v9h9" fill="none" stroke="#9AA0A6" stroke-width="1.5"/>'
            f'<rect x="4" y="24" width="32" height="13" rx="2" fill="{colour}"/>'
            '<text x="20" y="34" font-family="sans-serif" font-size="8" font-weight="bold" '
            f'fill="#FFFFFF" text-anchor="middle">{suffix.upper()}</text></svg>\n')


def menu_icon(body, colour):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" '
            f'fill="none" stroke="{colour}" stroke-width="1.6" stroke-linecap="round" '
            f'stroke-linejoin="round">{body}</svg>\n')


# The left tool menu: normal icons in ink, hover icons in blue.
MENU = {
    "Layers": ("normal", '<path d="M3 8l9-4 9 4-9 4z"/><path d="M3 12l9 4 9-4M3 16l9 4 9-4"/>'),
    "Add": ("normal", '<rect x="3" y="3" width="18" height="18" rx="3"/><path d="M12 8v8M8 12h8"/>'),
    "Create": ("nomal", '<path d="M4 20l4-1 11-11-3-3L5 16z"/><path d="M14 6l3 3"/>'),
    "Move": ("normal", '<path d="M12 3v18M3 12h18M12 3l-3 3M12 3l3 3M12 21l-3-3M12 21l3-3'
             'M3 12l3-3M3 12l3 3M21 12l-3-3M21 12l-3 3"/>'),
    "Ratation": ("normal", '<path d="M20 12a8 8 0 1 1-3-6.2"/><path d="M17 2v4h4"/>'),
    "Zoom": ("normal", '<path d="M4 14v6h6M20 10V4h-6M4 20l7-7M20 4l-7 7"/>'),
    "Array": ("normal", '<rect x="3" y="3" width="7" height="7"/><rect x="14" y="3" width="7" '
              'height="7"/><rect x="3" y="14" width="7" height="7"/><rect x="14" y="14" '
              'width="7" height="7"/>'),
    "Track": ("normal", '<path d="M4 18c3-10 6 2 9-6s5-6 7-8"/><circle cx="4" cy="18" r="1.5"/>'),
    "Mirror": ("normal", '<path d="M12 3v18"/><path d="M9 7L4 17h5zM15 7l5 10h-5z"/>'),
    "Previous": ("normal", '<path d="M9 14L4 9l5-5"/><path d="M4 9h10a6 6 0 0 1 0 12h-3"/>'),
    "Redo": ("normal", '<path d="M15 14l5-5-5-5"/><path d="M20 9H10a6 6 0 0 0 0 12h3"/>'),
}


def info_icon():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">'
            f'<circle cx="10" cy="10" r="9" fill="{BLUE}"/>'
            '<path d="M10 9v5.5" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round"/>'
            '<circle cx="10" cy="5.8" r="1.2" fill="#FFFFFF"/></svg>\n')


def machine_picture(name, colour):
    return card(f'<rect x="26" y="20" width="44" height="44" rx="4" fill="{colour}"/>'
                '<rect x="34" y="28" width="28" height="6" fill="#FFFFFF"/>'
                '<rect x="44" y="34" width="8" height="18" fill="#FFFFFF"/>'
                f'<rect x="22" y="64" width="52" height="8" fill="{INK}"/>'
                f'<text x="48" y="88" font-family="sans-serif" font-size="11" fill="{INK}" '
                f'text-anchor="middle">{name}</text>', 96, 96, "#FFFFFF")


def main():
    for name, body in MODE_CARDS.items():
        write(f"images/PathImage/{name}", card(body))
    for name, body in MODE_RASTERS.items():
        raster(card(body), f"images/PathImage/{name}")
    for name, (_title, body) in {**KIND_CARDS, **KIND_JPEGS}.items():
        # The card's name stands under the picture; the picture needs none.
        raster(card(body, 280, 150), f"images/PathImage/{name}")
    write("images/Basic/info.svg", info_icon())
    for suffix in SUFFIXES:
        write(f"images/Suffix/suffix_{suffix}.svg", suffix_badge(suffix))
    for name, (normal, body) in MENU.items():
        write(f"images/MenuImage/MenuImage_{name}_{normal}.svg", menu_icon(body, INK))
        write(f"images/MenuImage/MenuImage_{name}_hover.svg", menu_icon(body, BLUE))
    raster(card(stock_block(75, 60), 150, 110, "#FFFFFF"), "images/rough.png", "#FFFFFF")
    # The preview panel's fold buttons.
    raster(menu_icon('<path d="M6 9l6 6 6-6"/>', INK), "images/btn_close.png", "#FFFFFF")
    for name, colour in (("Quenby", BLUE), ("Lisko", "#3C9A5F"), ("Orvik", ORANGE)):
        raster(machine_picture(name, colour), f"images/{name}.jpg", "#FFFFFF")
    # The Device page names this model's picture as PNG.
    raster(machine_picture("Dalvo", "#7A5CC8"), "images/Dalvo.png", "#FFFFFF")


if __name__ == "__main__":
    main()
