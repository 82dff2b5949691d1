#!/usr/bin/env python3
"""Draws the four-axis mount page's jaw pictures (150 x 110 px PNG): the
chuck seen from the side with its jaws and the clamped stock, for standard
jaws, reverse jaws gripping with the outer teeth, and reverse jaws gripping
with the inner teeth. Standard library only; run from the resources
folder."""
import os

from make_window_images import png_bytes

W, H = 150, 110
BACK = (35, 37, 38)
BODY = (96, 100, 106)
BODY_EDGE = (140, 145, 152)
JAW = (36, 110, 200)
STOCK = (214, 170, 104)
AXIS = (70, 74, 80)


def canvas():
    return [[BACK for _ in range(W)] for _ in range(H)]


def box(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(H, y1)):
        row = img[y]
        for x in range(max(0, x0), min(W, x1)):
            row[x] = colour


def chuck(img):
    # The chuck body on the left, its face towards the stock, and the axis.
    box(img, 8, 20, 40, 90, BODY)
    box(img, 38, 20, 40, 90, BODY_EDGE)
    box(img, 40, 54, 146, 56, AXIS)


def standard(img):
    # Jaws stepped outwards; the thin stock sits deep between them.
    box(img, 40, 28, 62, 44, JAW)
    box(img, 40, 66, 62, 82, JAW)
    box(img, 44, 44, 140, 66, STOCK)


def reverse_outer(img):
    # Jaws turned round, gripping a thick stock with their outer steps.
    box(img, 40, 14, 58, 26, JAW)
    box(img, 40, 84, 58, 96, JAW)
    box(img, 46, 26, 140, 84, STOCK)


def reverse_inner(img):
    # Jaws turned round, gripping a middling stock with their inner steps.
    box(img, 40, 20, 56, 36, JAW)
    box(img, 40, 74, 56, 90, JAW)
    box(img, 50, 36, 140, 74, STOCK)


def save(path, draw):
    img = canvas()
    chuck(img)
    draw(img)
    rows = [bytes(v for px in row for v in px) for row in img]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png_bytes(W, H, rows))


if __name__ == "__main__":
    save("images/MachingTask/rotray_standard.png", standard)
    save("images/MachingTask/rotray_reverse_outer.png", reverse_outer)
    save("images/MachingTask/rotray_reverse_inner.png", reverse_inner)
