#!/usr/bin/env python3
"""Writes the models of the 3D view's axis gizmo and machine fixtures:
"data/predefines/axis.obj" (three arrows along X, Y and Z, with their red,
green and blue materials in "axis.mtl"), read beside the program, and the
twelve fixture models as binary STL below "fixtures/", which the build puts
into the "data/predefines" folder above the program. The fixtures are plain
boxes in millimetres with their origin at a corner of the part. The results
are committed, so building never needs this. Standard library only; run
from the resources folder."""
import os
import struct

# One unit of the arrow model is the width of the view: the view scales the
# gizmo by its orthographic width, so an arrow of 0.1 covers a tenth of it.
SHAFT_LENGTH = 0.075
SHAFT_HALF = 0.003
HEAD_LENGTH = 0.025
HEAD_HALF = 0.008

# Name, material, colour and the sign of the arrow's direction. The Z arrow
# is stored pointing down its axis: the gizmo mirrors the Y and Z arrows in
# their own Z when it shows a work origin, so on screen it points up, as
# the work's +Z does.
ARROWS = (
    ("axis_x", "red", (1.0, 0.0, 0.0), 1.0),
    ("axis_y", "green", (0.0, 1.0, 0.0), 1.0),
    ("axis_z", "blue", (0.0, 0.0, 1.0), -1.0),
)


def box_faces(lo, hi):
    """The twelve triangles of an axis-aligned box, wound outwards."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    c = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
         (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    quads = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4),
             (2, 3, 7, 6), (1, 2, 6, 5), (0, 4, 7, 3)]
    tris = []
    for a, b, cc, d in quads:
        tris.append((c[a], c[b], c[cc]))
        tris.append((c[a], c[cc], c[d]))
    return tris


def arrow_along(axis, sign):
    """A square shaft and a four-sided head along the given axis (0, 1, 2),
    pointing its positive (sign 1) or negative (sign -1) way."""
    def place(along, u, v):
        p = [0.0, 0.0, 0.0]
        p[axis] = sign * along
        p[(axis + 1) % 3] = u
        p[(axis + 2) % 3] = v
        return tuple(p)

    lo = place(0.0, -SHAFT_HALF, -SHAFT_HALF)
    hi = place(SHAFT_LENGTH, SHAFT_HALF, SHAFT_HALF)
    tris = box_faces(tuple(min(a, b) for a, b in zip(lo, hi)),
                     tuple(max(a, b) for a, b in zip(lo, hi)))
    base = [place(SHAFT_LENGTH, u, v) for u, v in
            ((-HEAD_HALF, -HEAD_HALF), (HEAD_HALF, -HEAD_HALF),
             (HEAD_HALF, HEAD_HALF), (-HEAD_HALF, HEAD_HALF))]
    tip = place(SHAFT_LENGTH + HEAD_LENGTH, 0.0, 0.0)
    head = [(base[i], base[(i + 1) % 4], tip) for i in range(4)]
    head.append((base[0], base[3], base[2]))
    head.append((base[0], base[2], base[1]))
    # A mirrored head keeps its faces wound outwards.
    tris.extend(head if sign > 0 else [(a, cc, b) for a, b, cc in head])
    return tris


def number(v):
    # Adding 0.0 turns a negative zero into a plain one.
    return f"{v + 0.0:.6f}"


def write_axis_model(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "axis.mtl"), "w", encoding="utf-8", newline="\n") as mtl:
        for _name, material, colour, _sign in ARROWS:
            mtl.write(f"newmtl {material}\n")
            mtl.write("Kd " + " ".join(number(c) for c in colour) + "\n")
            mtl.write("Ka 0.000000 0.000000 0.000000\nd 1.000000\n\n")
    lines = ["# The axis gizmo: three arrows along X, Y and Z.", "mtllib axis.mtl"]
    first = 1
    for axis, (name, material, _colour, sign) in enumerate(ARROWS):
        tris = arrow_along(axis, sign)
        lines.append(f"o {name}")
        lines.append(f"usemtl {material}")
        for tri in tris:
            for p in tri:
                lines.append("v " + " ".join(number(c) for c in p))
        for i in range(len(tris)):
            a = first + 3 * i
            lines.append(f"f {a} {a + 1} {a + 2}")
        first += 3 * len(tris)
    with open(os.path.join(folder, "axis.obj"), "w", encoding="utf-8", newline="\n") as obj:
        obj.write("\n".join(lines) + "\n")


def normal_of(tri):
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = tri
    ux, uy, uz = bx - ax, by - ay, bz - az
    vx, vy, vz = cx - ax, cy - ay, cz - az
    n = (uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx)
    length = sum(c * c for c in n) ** 0.5 or 1.0
    return tuple(c / length for c in n)


def write_stl(path, boxes):
    tris = [t for lo, hi in boxes for t in box_faces(lo, hi)]
    with open(path, "wb") as out:
        out.write(b"machine fixture".ljust(80, b" "))
        out.write(struct.pack("<I", len(tris)))
        for tri in tris:
            out.write(struct.pack("<3f", *normal_of(tri)))
            for p in tri:
                out.write(struct.pack("<3f", *p))
            out.write(struct.pack("<H", 0))


def slab(x, y, z):
    return [((0.0, 0.0, 0.0), (x, y, z))]


# Simple solids of roughly the fixtures' sizes (millimetres).
FIXTURES = {
    "OV1-台面板.stl": slab(300.0, 200.0, 16.5),
    "OV1-靠山.stl": [((0.0, 0.0, 0.0), (150.0, 15.0, 15.0)),
                   ((0.0, 0.0, 0.0), (15.0, 150.0, 15.0))],
    "LSK-台面板.stl": slab(400.0, 150.0, 12.0),
    "LSK-四轴-无尾顶.stl": slab(120.0, 104.0, 106.0),
    "四轴-尾顶.stl": slab(60.0, 104.0, 70.0),
    "卡爪-上.stl": slab(10.0, 12.0, 10.0),
    "卡爪-下.stl": slab(10.0, 12.0, 10.0),
    "卡爪-左.stl": slab(10.0, 10.0, 12.0),
    "卡爪-右.stl": slab(10.0, 10.0, 12.0),
    "Quenby-台面板.stl": slab(320.0, 220.0, 13.0),
    "Quenby-四轴-无尾顶.stl": slab(120.0, 104.0, 106.0),
    "Lisko-L型靠山.stl": [((0.0, 0.0, 0.0), (160.0, 15.0, 20.0)),
                        ((0.0, 0.0, 0.0), (15.0, 160.0, 20.0))],
}


def main():
    write_axis_model("data/predefines")
    os.makedirs("fixtures", exist_ok=True)
    for name, boxes in FIXTURES.items():
        write_stl(os.path.join("fixtures", name), boxes)


if __name__ == "__main__":
    main()
