#!/usr/bin/env python3
"""Draws the vision calibration page's animation: the checkered calibration
board slides onto the table against its stops, the two locating pins drop
into their holes, and the placed board holds while the camera's frame
blinks over it. It reuses the probing pictures' GIF encoder and palette.
Standard library only; run from the resources folder."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_probe_images import H, W, Canvas, gif_bytes  # noqa: E402

TABLE, LIGHT, DARK, PIN, FRAME, STOP = 0, 7, 6, 3, 5, 1
BOARD_W, BOARD_H, SQUARE = 96, 64, 8
HOME_X, HOME_Y = (W - BOARD_W) // 2, (H - BOARD_H) // 2
PINS = ((HOME_X - 6, HOME_Y + 12), (HOME_X - 6, HOME_Y + BOARD_H - 12))


def table(c):
    # The stops the board's edge rests against.
    c.box(HOME_X - 3, HOME_Y - 8, HOME_X - 1, HOME_Y + BOARD_H + 8, STOP)


def board(c, x, y):
    for row in range(BOARD_H // SQUARE):
        for col in range(BOARD_W // SQUARE):
            colour = LIGHT if (row + col) % 2 == 0 else DARK
            c.box(x + col * SQUARE, y + row * SQUARE, x + (col + 1) * SQUARE,
                  y + (row + 1) * SQUARE, colour)


def camera_frame(c):
    x0, y0, x1, y1 = HOME_X - 10, HOME_Y - 10, HOME_X + BOARD_W + 10, HOME_Y + BOARD_H + 10
    for (a, b, d, e) in ((x0, y0, x1, y0 + 2), (x0, y1 - 2, x1, y1),
                         (x0, y0, x0 + 2, y1), (x1 - 2, y0, x1, y1)):
        c.box(a, b, d, e, FRAME)


def frames():
    out, delays = [], []
    steps = 8
    for i in range(steps + 1):  # the board slides in from the right
        c = Canvas(table)
        board(c, HOME_X + (W - HOME_X) * (steps - i) // steps, HOME_Y)
        out.append(c.rows)
        delays.append(15)
    for pin in range(len(PINS)):  # each pin drops in, shrinking as it goes down
        for r in (6, 4, 3):
            c = Canvas(table)
            board(c, HOME_X, HOME_Y)
            for placed in PINS[:pin]:
                c.disc(placed[0], placed[1], 3, PIN)
            c.disc(PINS[pin][0], PINS[pin][1], r, PIN)
            out.append(c.rows)
            delays.append(25)
    for blink in range(4):  # placed: the camera's frame blinks over it
        c = Canvas(table)
        board(c, HOME_X, HOME_Y)
        for placed in PINS:
            c.disc(placed[0], placed[1], 3, PIN)
        if blink % 2 == 0:
            camera_frame(c)
        out.append(c.rows)
        delays.append(50)
    return out, delays


if __name__ == "__main__":
    rows, delays = frames()
    with open("images/ControlImage/VisionCalibration.gif", "wb") as out:
        out.write(gif_bytes(rows, delays))
