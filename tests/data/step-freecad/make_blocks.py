"""Writes seeded STEP blocks through FreeCAD, a STEP writer other than ours.

Run by FreeCAD's command-line interpreter at test time:

    FREECAD_BLOCK_SEEDS="1 2 3" FREECAD_BLOCK_DIR=/some/folder freecadcmd make_blocks.py

With FREECAD_BLOCK_NARROW=1 the bores are 2 to 5 mm instead of 5 to 10.5 mm.

Each seed S gives block-S.step and block-S.txt in the folder. The block is
a box whose top face lies at z = 0, with a row of five holes in seeded
order along its front half (a flat-floored blind hole, a through-hole, a
blind hole ending in a 118 degree drill point, a counterbored and a 90
degree countersunk through-hole), and in its back half a pocket holding a
square island as high as the top and a round boss lower than it, and on
some seeds a ledge stepped down along the back side. Some of its top edges
are chamfered (at 45 degrees, or as steep as a 60 degree cone) or none.

How FreeCAD builds and writes it differs from our own writer: symmetric
chamfers come from its chamfer tool, others from cut wedges; on some seeds
coplanar faces are merged; the shape is written bare, as a named document
object, or inside a container placed away from the origin.

block-S.txt holds, one a line (mm, in the file's own frame):
    block length width height x0 y0 z0 chamferWidth chamferHeight edges
    hole kind x y diameter wallDepth stepDiameter stepDepth
    pocket x0 y0 x1 y1 depth
    island x0 y0 x1 y1 topZ
    boss x y diameter topZ
    ledge y0 depth
    writer how
Edges are counted front (y = y0), right (x = x0 + length), back, left:
the first `edges` of them are chamfered.
"""

import math
import os
import random

import FreeCAD
import Import
import Part

V = FreeCAD.Vector
DOWN = V(0, 0, -1)
UP = V(0, 0, 1)
POINT_HALF_ANGLE = 59.0
KINDS = ["blind", "through", "drillpoint", "counterbored", "countersunk"]


def seeded_block(seed, narrow=False):
    rnd = random.Random(seed)
    b = {"seed": seed}
    b["height"] = round(20.0 + 10.0 * rnd.random(), 2)
    b["length"] = 130.0
    b["width"] = 60.0
    edges = rnd.choice([0, 1, 2, 3, 4, 4])
    b["edges"] = edges
    if edges:
        b["cw"] = round(0.8 + 1.7 * rnd.random(), 2)
        b["ch"] = b["cw"] * (math.sqrt(3.0) if rnd.random() < 0.4 else 1.0)
    else:
        b["cw"] = b["ch"] = 0.0
    # Where the part lies: its corner at the origin or centred on it in xy;
    # its top always at z = 0.
    if rnd.random() < 0.5:
        b["x0"], b["y0"] = 0.0, 0.0
    else:
        b["x0"], b["y0"] = -0.5 * b["length"], -0.5 * b["width"]
    b["z0"] = -b["height"]
    kinds = list(KINDS)
    rnd.shuffle(kinds)
    holes = []
    for k, kind in enumerate(kinds):
        h = {"kind": kind}
        size = rnd.random()
        h["diameter"] = round(2.0 + 3.0 * size if narrow else 5.0 + 5.5 * size, 3)
        h["x"] = b["x0"] + 13.0 + 26.0 * k + 2.0 * (rnd.random() - 0.5)
        h["y"] = b["y0"] + 15.0 + 3.0 * (rnd.random() - 0.5)
        blind = kind in ("blind", "drillpoint")
        h["wall"] = round(8.0 + (b["height"] - 13.0) * rnd.random(), 3) if blind else b["height"]
        h["step_d"] = h["step_depth"] = 0.0
        if kind == "counterbored":
            h["step_d"] = round(h["diameter"] + 3.0 + 4.0 * rnd.random(), 3)
            h["step_depth"] = round(2.0 + 4.0 * rnd.random(), 3)
        elif kind == "countersunk":
            h["step_d"] = round(h["diameter"] + 2.0 + 4.0 * rnd.random(), 3)
            h["step_depth"] = 0.5 * (h["step_d"] - h["diameter"])
        holes.append(h)
    b["holes"] = holes
    # A ledge along the back only where the back edge keeps no chamfer and
    # the top outline is not the contour (a sharp block is chamfered round
    # its whole top).
    b["ledge"] = None
    if edges in (1, 2) and rnd.random() < 0.7:
        b["ledge"] = (round(6.0 + 4.0 * rnd.random(), 2), round(3.0 + 3.0 * rnd.random(), 2))
    back = b["width"] - 6.0 - (b["ledge"][0] if b["ledge"] else 0.0)
    px0 = 20.0 + 40.0 * rnd.random()
    b["pocket"] = (b["x0"] + px0, b["y0"] + 34.0, b["x0"] + px0 + 50.0, b["y0"] + back,
                   round(4.0 + 4.0 * rnd.random(), 2))
    p = b["pocket"]
    # The island as high as the top, the boss lower, both clear of the
    # pocket's walls by more than a cutter's width.
    ix = p[0] + 6.0
    b["island"] = (ix, p[1] + 3.0, ix + 12.0, p[3] - 3.0, 0.0)
    bd = min(8.0, p[3] - p[1] - 6.0)
    b["boss"] = (p[2] - 6.0 - 0.5 * bd, 0.5 * (p[1] + p[3]), bd, round(-p[4] + 1.5 + rnd.random(), 2))
    b["refine"] = rnd.random() < 0.5
    b["writer"] = rnd.choice(["bare", "object", "container"])
    return b


def wedge(side, b):
    """A prism cutting the chamfer along top edge `side` (front, right, back, left)."""
    cw, ch = b["cw"], b["ch"]
    outward = [V(0, -1, 0), V(1, 0, 0), V(0, 1, 0), V(-1, 0, 0)][side]
    along = V(-outward.y, outward.x, 0)
    centre = V(b["x0"] + 0.5 * b["length"], b["y0"] + 0.5 * b["width"], 0)
    half = 0.5 * (abs(along.x) * b["length"] + abs(along.y) * b["width"]) + 5.0
    plane = 0.5 * (abs(outward.x) * b["length"] + abs(outward.y) * b["width"])
    edge = centre + outward * plane

    def at(o, z):
        return edge + outward * o + V(0, 0, z)

    # In the side's cross-section (out from the side's plane, up from the
    # top) the chamfer runs from (-cw, 0) to (0, -ch); the triangle holds
    # the corner above it, its first two points on the chamfer's line
    # beyond both faces.
    m = 0.5
    q = cw + ch + 1.0
    tri = Part.makePolygon([at(-cw * (1 + m), m * ch), at(m * cw, -ch * (1 + m)), at(q, q),
                            at(-cw * (1 + m), m * ch)])
    face = Part.Face(tri)
    face.translate(along * -half)
    return face.extrude(along * (2.0 * half))


def shape_of(b):
    x0, y0, z0 = b["x0"], b["y0"], b["z0"]
    H = b["height"]
    box = Part.makeBox(b["length"], b["width"], H, V(x0, y0, z0))
    edges = b["edges"]
    if edges and abs(b["cw"] - b["ch"]) < 1e-9:
        outward = [V(0, -1, 0), V(1, 0, 0), V(0, 1, 0), V(-1, 0, 0)]
        chosen = []
        for e in box.Edges:
            bb = e.BoundBox
            if abs(bb.ZMin) > 1e-6 or abs(bb.ZMax) > 1e-6:
                continue
            mid = e.valueAt(0.5 * (e.FirstParameter + e.LastParameter))
            for side in range(edges):
                o = outward[side]
                centre = V(x0 + 0.5 * b["length"], y0 + 0.5 * b["width"], 0)
                plane = 0.5 * (abs(o.x) * b["length"] + abs(o.y) * b["width"])
                if abs((mid - centre).dot(o) - plane) < 1e-6:
                    chosen.append(e)
        box = box.makeChamfer(b["cw"], chosen)
    elif edges:
        for side in range(edges):
            box = box.cut(wedge(side, b))
    shape = box
    if b["ledge"]:
        lw, ld = b["ledge"]
        shape = shape.cut(Part.makeBox(b["length"] + 2.0, lw + 1.0, ld + 1.0,
                                       V(x0 - 1.0, y0 + b["width"] - lw, -ld)))
    px0, py0, px1, py1, pd = b["pocket"]
    pocket = Part.makeBox(px1 - px0, py1 - py0, pd + 1.0, V(px0, py0, -pd))
    ix0, iy0, ix1, iy1, itop = b["island"]
    pocket = pocket.cut(Part.makeBox(ix1 - ix0, iy1 - iy0, pd + 2.0, V(ix0, iy0, -pd - 0.5)))
    bx, by, bd, btop = b["boss"]
    pocket = pocket.cut(Part.makeCylinder(0.5 * bd, btop + pd + 0.5, V(bx, by, -pd - 0.5), UP))
    shape = shape.cut(pocket)
    for h in b["holes"]:
        r = 0.5 * h["diameter"]
        through = h["wall"] >= H
        low = z0 - 1.0 if through else -h["wall"]
        shape = shape.cut(Part.makeCylinder(r, 1.0 - low, V(h["x"], h["y"], low), UP))
        if h["kind"] == "drillpoint":
            length = r / math.tan(math.radians(POINT_HALF_ANGLE))
            shape = shape.cut(Part.makeCone(0.0, r, length, V(h["x"], h["y"], low - length), UP))
        elif h["kind"] == "counterbored":
            shape = shape.cut(Part.makeCylinder(0.5 * h["step_d"], h["step_depth"] + 1.0,
                                                V(h["x"], h["y"], -h["step_depth"]), UP))
        elif h["kind"] == "countersunk":
            shape = shape.cut(Part.makeCone(r, 0.5 * h["step_d"] + 1.0, h["step_depth"] + 1.0,
                                            V(h["x"], h["y"], -h["step_depth"]), UP))
    if b["refine"]:
        shape = shape.removeSplitter()
    return shape


def write(b, folder):
    shape = shape_of(b)
    path = os.path.join(folder, "block-%d.step" % b["seed"])
    if b["writer"] == "bare":
        shape.exportStep(path)
    else:
        doc = FreeCAD.newDocument("Block%d" % b["seed"])
        obj = doc.addObject("Part::Feature", "Block")
        obj.Shape = shape
        objects = [obj]
        if b["writer"] == "container":
            # The part moved away inside a container placed back: the file
            # carries the two placements, the solid lands where it was.
            shift = V(17.0, -9.0, 4.0)
            move = FreeCAD.Matrix()
            move.move(shift * -1.0)
            shaped = shape.transformGeometry(move)
            obj.Shape = shaped
            obj.Placement = FreeCAD.Placement(shift, FreeCAD.Rotation())
            holder = doc.addObject("App::Part", "Holder")
            holder.addObject(obj)
            objects = [holder]
        doc.recompute()
        Import.export(objects, path)
        FreeCAD.closeDocument(doc.Name)
    lines = ["block %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %d" % (
        b["length"], b["width"], b["height"], b["x0"], b["y0"], b["z0"], b["cw"], b["ch"],
        b["edges"])]
    for h in b["holes"]:
        lines.append("hole %s %.6f %.6f %.6f %.6f %.6f %.6f" % (
            h["kind"], h["x"], h["y"], h["diameter"], h["wall"], h["step_d"], h["step_depth"]))
    lines.append("pocket %.6f %.6f %.6f %.6f %.6f" % b["pocket"])
    lines.append("island %.6f %.6f %.6f %.6f %.6f" % b["island"])
    lines.append("boss %.6f %.6f %.6f %.6f" % b["boss"])
    if b["ledge"]:
        lines.append("ledge %.6f %.6f" % (b["y0"] + b["width"] - b["ledge"][0], b["ledge"][1]))
    lines.append("writer %s%s" % (b["writer"], "-refined" if b["refine"] else ""))
    with open(os.path.join(folder, "block-%d.txt" % b["seed"]), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    folder = os.environ.get("FREECAD_BLOCK_DIR", ".")
    for seed in os.environ.get("FREECAD_BLOCK_SEEDS", "1").split():
        write(seeded_block(int(seed), os.environ.get("FREECAD_BLOCK_NARROW") == "1"), folder)


main()
