#!/usr/bin/env python3
"""Writes the STEP blocks of the 3D chamfer road from a writer of its own.

Each block is a plain box, some of its top edges chamfered, written as an
AP214 file the way other CAD programs write them rather than the way the
program's own test writer (OpenCASCADE) does: the solid is built here from
its planes, its faces come in a shuffled order, every loop starts at a
seeded vertex, edges run either way along their lines, and the part sits
where the seed puts it (its corner at the origin, centred on it, or with
its top at zero), on odd seeds through an assembly that places the part,
and round holes' walls come as two half cylinders each. Seeded, so the files are the same on every run; the
road reads the files, so CI needs no CAD program.

    python3 make_blocks.py [folder]   (default: beside this script)

Each file NAME.step has a line in blocks.txt: NAME length width height
chamferWidth chamferHeight edges x0 y0 z0, the box's lowest corner.
"""

import itertools
import os
import random
import sys

# name, seed, length, width, height, chamfer width, chamfer height, edges
# (front y=min, right x=max, back y=max, left x=min: the first `edges`),
# and round holes from the top (x, y, diameter, depth; depth = height goes
# through), each wall written as two half cylinders.
BLOCKS = [
    ("block-90x50x30-c2", 1, 90.0, 50.0, 30.0, 2.0, 2.0, 4,
     [(20.0, 15.0, 8.5, 18.0), (20.0, 35.0, 8.5, 18.0), (45.0, 25.0, 5.0, 10.0),
      (70.0, 25.0, 6.6, 30.0)]),
    ("block-60x40x20-c1.5x2.6", 2, 60.0, 40.0, 20.0, 1.5, 1.5 * 3 ** 0.5, 4, []),
    ("block-72x45x25-c2.5-two", 3, 72.0, 45.0, 25.0, 2.5, 2.5, 2, [(36.0, 22.5, 10.0, 25.0)]),
    ("block-50x50x15-c1-one", 4, 50.0, 50.0, 15.0, 1.0, 1.0, 1, []),
    ("block-80x35x30-sharp", 5, 80.0, 35.0, 30.0, 0.0, 0.0, 0, [(20.0, 17.5, 6.8, 12.0)]),
    ("block-40x30x12-c0.8x1.4", 6, 40.0, 30.0, 12.0, 0.8, 0.8 * 3 ** 0.5, 3, []),
]


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = dot(a, a) ** 0.5
    return tuple(x / length for x in a)


def solve3(planes):
    """The point on three planes (n . p = d), or None."""
    (n1, d1), (n2, d2), (n3, d3) = planes
    det = dot(n1, cross(n2, n3))
    if abs(det) < 1e-12:
        return None
    p = tuple(
        (d1 * c1 + d2 * c2 + d3 * c3) / det
        for c1, c2, c3 in zip(cross(n2, n3), cross(n3, n1), cross(n1, n2))
    )
    return p


def solid_planes(length, width, height, cw, ch, edges):
    """Outward planes (normal, offset) of the convex block."""
    planes = [
        ((0, 0, -1), 0.0),
        ((0, 0, 1), height),
        ((0, -1, 0), 0.0),
        ((1, 0, 0), length),
        ((0, 1, 0), width),
        ((-1, 0, 0), 0.0),
    ]
    # A chamfer plane through the top edge line moved cw in and ch down.
    sides = [((0, -1, 0), (0, 0, height - ch), (0, cw, height)),
             ((1, 0, 0), (length, 0, height - ch), (length - cw, 0, height)),
             ((0, 1, 0), (0, width, height - ch), (0, width - cw, height)),
             ((-1, 0, 0), (0, 0, height - ch), (cw, 0, height))]
    for side, low, high in sides[:edges]:
        # Normal out and up: along the side's outward and z, leaning as the
        # chamfer does.
        n = norm((side[0] * ch, side[1] * ch, cw))
        planes.append((n, dot(n, low)))
    return planes


def polyhedron(planes):
    """Vertices and, per plane, its face's vertex indices anticlockwise
    seen from outside."""
    vertices = []

    def index(p):
        for i, q in enumerate(vertices):
            if dot(sub(p, q), sub(p, q)) < 1e-14:
                return i
        vertices.append(p)
        return len(vertices) - 1

    on = {i: set() for i in range(len(planes))}
    for trio in itertools.combinations(range(len(planes)), 3):
        p = solve3([planes[i] for i in trio])
        if p is None or any(dot(n, p) - d > 1e-9 for n, d in planes):
            continue
        v = index(p)
        for i in range(len(planes)):
            n, d = planes[i]
            if abs(dot(n, p) - d) < 1e-9:
                on[i].add(v)
    faces = []
    for i, (n, _) in enumerate(planes):
        ids = sorted(on[i])
        if len(ids) < 3:
            continue
        centre = tuple(sum(vertices[v][k] for v in ids) / len(ids) for k in range(3))
        u = norm(sub(vertices[ids[0]], centre))
        w = cross(n, u)
        import math

        ids.sort(key=lambda v: math.atan2(dot(sub(vertices[v], centre), w),
                                          dot(sub(vertices[v], centre), u)))
        faces.append((i, ids))
    return vertices, faces


def number(x):
    text = "%.10g" % x
    if "." not in text and "E" not in text and "e" not in text:
        text += "."
    return text.upper()


class Writer:
    def __init__(self):
        self.lines = []

    def add(self, text):
        self.lines.append(text)
        return "#%d" % len(self.lines)

    def point(self, p):
        return self.add("CARTESIAN_POINT('',(%s));" % ",".join(number(x) for x in p))

    def direction(self, d):
        return self.add("DIRECTION('',(%s));" % ",".join(number(x) for x in d))


def write_block(path, name, seed, length, width, height, cw, ch, edges, holes):
    rnd = random.Random(seed)
    planes = solid_planes(length, width, height, cw, ch, edges)
    vertices, faces = polyhedron(planes)
    placement = ["corner", "centred", "top at zero"][seed % 3]
    shift = {"corner": (0.0, 0.0, 0.0),
             "centred": (-0.5 * length, -0.5 * width, 0.0),
             "top at zero": (-0.5 * length, -0.5 * width, -height)}[placement]
    # On odd seeds the part sits in an assembly that places it: its own
    # coordinates keep the corner at the origin and a transformation moves
    # it; on even seeds the coordinates themselves are moved.
    assembly = seed % 2 == 1
    placed = shift
    if assembly:
        shift = (0.0, 0.0, 0.0)
    vertices = [tuple(a + b for a, b in zip(v, shift)) for v in vertices]
    planes = [(n, d + dot(n, shift)) for n, d in planes]

    w = Writer()
    context = w.add("APPLICATION_CONTEXT('automotive design');")
    w.add("APPLICATION_PROTOCOL_DEFINITION('international standard','automotive_design',2000,%s);"
          % context)
    product_context = w.add("PRODUCT_CONTEXT('',%s,'mechanical');" % context)
    product = w.add("PRODUCT('%s','%s','',(%s));" % (name, name, product_context))
    formation = w.add("PRODUCT_DEFINITION_FORMATION('','',%s);" % product)
    definition_context = w.add("PRODUCT_DEFINITION_CONTEXT('part definition',%s,'design');"
                               % context)
    definition = w.add("PRODUCT_DEFINITION('design','',%s,%s);" % (formation, definition_context))
    shape = w.add("PRODUCT_DEFINITION_SHAPE('','',%s);" % definition)
    mm = w.add("( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.) );")
    rad = w.add("( NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.) );")
    sr = w.add("( NAMED_UNIT(*) SI_UNIT($,.STERADIAN.) SOLID_ANGLE_UNIT() );")
    uncertainty = w.add("UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),%s,"
                        "'distance_accuracy_value','confusion accuracy');" % mm)
    geometry_context = w.add(
        "( GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((%s)) "
        "GLOBAL_UNIT_ASSIGNED_CONTEXT((%s,%s,%s)) REPRESENTATION_CONTEXT('Context #1',"
        "'3D Context with UNIT and UNCERTAINTY') );" % (uncertainty, mm, rad, sr))

    points = [w.point(v) for v in vertices]
    vertex_points = [w.add("VERTEX_POINT('',%s);" % p) for p in points]
    edge_curves = {}

    def edge(a, b):
        """The edge between vertices a and b and whether it runs a to b."""
        key = (min(a, b), max(a, b))
        if key not in edge_curves:
            start, end = key if rnd.random() < 0.5 else key[::-1]
            along = sub(vertices[end], vertices[start])
            length_ = dot(along, along) ** 0.5
            direction = w.direction(norm(along))
            vector = w.add("VECTOR('',%s,%s);" % (direction, number(length_)))
            line = w.add("LINE('',%s,%s);" % (points[start], vector))
            curve = w.add("EDGE_CURVE('',%s,%s,%s,.T.);"
                          % (vertex_points[start], vertex_points[end], line))
            edge_curves[key] = (curve, start)
        curve, start = edge_curves[key]
        return curve, start == a

    # The holes' rims, walls and floors. Each wall is two half cylinders
    # between seam lines at 0 and 180 degrees; the rims' halves are arcs.
    inner_bounds = {0: [], 1: []}  # bottom and top faces' hole loops
    hole_faces = []
    for hx, hy, d, depth in holes:
        r = 0.5 * d
        cx, cy = hx + shift[0], hy + shift[1]
        top_z, bottom_z = height + shift[2], height - depth + shift[2]
        through = depth >= height

        def ring(z):
            centre = w.point((cx, cy, z))
            axis = w.add("AXIS2_PLACEMENT_3D('',%s,%s,%s);"
                         % (centre, w.direction((0, 0, 1)), w.direction((1, 0, 0))))
            circle = w.add("CIRCLE('',%s,%s);" % (axis, number(r)))
            v0 = w.add("VERTEX_POINT('',%s);" % w.point((cx + r, cy, z)))
            v180 = w.add("VERTEX_POINT('',%s);" % w.point((cx - r, cy, z)))
            # Anticlockwise about +z: the half through y > 0, then y < 0.
            a = w.add("EDGE_CURVE('',%s,%s,%s,.T.);" % (v0, v180, circle))
            b = w.add("EDGE_CURVE('',%s,%s,%s,.T.);" % (v180, v0, circle))
            return v0, v180, a, b

        t0, t180, ta, tb = ring(top_z)
        b0, b180, ba, bb = ring(bottom_z)

        def seam(low, high, x):
            direction = w.direction((0, 0, 1))
            vector = w.add("VECTOR('',%s,%s);" % (direction, number(depth)))
            line = w.add("LINE('',%s,%s);" % (w.point((x, cy, bottom_z)), vector))
            return w.add("EDGE_CURVE('',%s,%s,%s,.T.);" % (low, high, line))

        s0 = seam(b0, t0, cx + r)
        s180 = seam(b180, t180, cx - r)

        def oriented(edge_, forward):
            return w.add("ORIENTED_EDGE('',*,*,%s,%s);" % (edge_, ".T." if forward else ".F."))

        def loop(edges_):
            return w.add("EDGE_LOOP('',(%s));" % ",".join(edges_))

        # The top face's loop round the hole runs clockwise seen from above.
        inner_bounds[1].append(w.add("FACE_BOUND('',%s,.T.);"
                                     % loop([oriented(tb, False), oriented(ta, False)])))
        cylinder = w.add("CYLINDRICAL_SURFACE('',%s,%s);" % (w.add(
            "AXIS2_PLACEMENT_3D('',%s,%s,%s);" % (w.point((cx, cy, bottom_z)),
                                                 w.direction((0, 0, 1)),
                                                 w.direction((1, 0, 0)))), number(r)))
        # The wall faces the axis, against the cylinder's normal.
        for edges_ in ([oriented(s0, True), oriented(ta, True), oriented(s180, False),
                        oriented(ba, False)],
                       [oriented(s180, True), oriented(tb, True), oriented(s0, False),
                        oriented(bb, False)]):
            bound = w.add("FACE_OUTER_BOUND('',%s,.T.);" % loop(edges_))
            hole_faces.append(w.add("ADVANCED_FACE('',(%s),%s,.F.);" % (bound, cylinder)))
        if through:
            inner_bounds[0].append(w.add("FACE_BOUND('',%s,.T.);"
                                         % loop([oriented(ba, True), oriented(bb, True)])))
        else:
            floor = w.add("PLANE('',%s);" % w.add(
                "AXIS2_PLACEMENT_3D('',%s,%s,%s);" % (w.point((cx, cy, bottom_z)),
                                                     w.direction((0, 0, 1)),
                                                     w.direction((1, 0, 0)))))
            bound = w.add("FACE_OUTER_BOUND('',%s,.T.);"
                          % loop([oriented(ba, True), oriented(bb, True)]))
            hole_faces.append(w.add("ADVANCED_FACE('',(%s),%s,.T.);" % (bound, floor)))

    written = []
    order = list(faces)
    rnd.shuffle(order)
    for plane_index, ids in order:
        n, d = planes[plane_index]
        first = rnd.randrange(len(ids))
        ids = ids[first:] + ids[:first]
        oriented = []
        for k in range(len(ids)):
            curve, forward = edge(ids[k], ids[(k + 1) % len(ids)])
            oriented.append(w.add("ORIENTED_EDGE('',*,*,%s,%s);"
                                  % (curve, ".T." if forward else ".F.")))
        loop = w.add("EDGE_LOOP('',(%s));" % ",".join(oriented))
        bound = w.add("FACE_OUTER_BOUND('',%s,.T.);" % loop)
        # Some writers put the plane's normal inwards and say so.
        inward = rnd.random() < 0.3
        normal = tuple(-x for x in n) if inward else n
        reference = norm(sub(vertices[ids[1]], vertices[ids[0]]))
        origin = w.point(vertices[ids[0]])
        axis = w.add("AXIS2_PLACEMENT_3D('',%s,%s,%s);"
                     % (origin, w.direction(normal), w.direction(reference)))
        plane = w.add("PLANE('',%s);" % axis)
        bounds = [bound] + inner_bounds.get(plane_index, [])
        written.append(w.add("ADVANCED_FACE('',(%s),%s,%s);"
                             % (",".join(bounds), plane, ".F." if inward else ".T.")))
    written += hole_faces
    rnd.shuffle(written)
    shell = w.add("CLOSED_SHELL('',(%s));" % ",".join(written))
    solid = w.add("MANIFOLD_SOLID_BREP('%s',%s);" % (name, shell))
    world = w.add("AXIS2_PLACEMENT_3D('',%s,%s,%s);"
                  % (w.point((0, 0, 0)), w.direction((0, 0, 1)), w.direction((1, 0, 0))))
    representation = w.add("ADVANCED_BREP_SHAPE_REPRESENTATION('',(%s,%s),%s);"
                           % (solid, world, geometry_context))
    w.add("SHAPE_DEFINITION_REPRESENTATION(%s,%s);" % (shape, representation))
    if assembly:
        root = w.add("PRODUCT('assembly','assembly','',(%s));" % product_context)
        root_formation = w.add("PRODUCT_DEFINITION_FORMATION('','',%s);" % root)
        root_definition = w.add("PRODUCT_DEFINITION('design','',%s,%s);"
                                % (root_formation, definition_context))
        root_shape = w.add("PRODUCT_DEFINITION_SHAPE('','',%s);" % root_definition)
        origin = w.add("AXIS2_PLACEMENT_3D('',%s,%s,%s);"
                       % (w.point((0, 0, 0)), w.direction((0, 0, 1)), w.direction((1, 0, 0))))
        located = w.add("AXIS2_PLACEMENT_3D('',%s,%s,%s);"
                        % (w.point(placed), w.direction((0, 0, 1)), w.direction((1, 0, 0))))
        root_representation = w.add("SHAPE_REPRESENTATION('',(%s,%s),%s);"
                                    % (origin, located, geometry_context))
        w.add("SHAPE_DEFINITION_REPRESENTATION(%s,%s);" % (root_shape, root_representation))
        usage = w.add("NEXT_ASSEMBLY_USAGE_OCCURRENCE('1','%s','',%s,%s,$);"
                      % (name, root_definition, definition))
        usage_shape = w.add("PRODUCT_DEFINITION_SHAPE('','',%s);" % usage)
        transformation = w.add("ITEM_DEFINED_TRANSFORMATION('','',%s,%s);" % (world, located))
        relation = w.add("( REPRESENTATION_RELATIONSHIP('','',%s,%s) "
                         "REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(%s) "
                         "SHAPE_REPRESENTATION_RELATIONSHIP() );"
                         % (representation, root_representation, transformation))
        w.add("CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(%s,%s);" % (relation, usage_shape))
        shift = placed

    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("ISO-10303-21;\nHEADER;\n")
        out.write("FILE_DESCRIPTION(('test block'),'2;1');\n")
        out.write("FILE_NAME('%s.step','2027-01-01T00:00:00',(''),(''),'make_blocks.py',"
                  "'make_blocks.py','');\n" % name)
        out.write("FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\n")
        out.write("ENDSEC;\nDATA;\n")
        for i, line in enumerate(w.lines, 1):
            out.write("#%d=%s\n" % (i, line))
        out.write("ENDSEC;\nEND-ISO-10303-21;\n")
    return shift, placement


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    rows = []
    for name, seed, length, width, height, cw, ch, edges, holes in BLOCKS:
        shift, placement = write_block(os.path.join(folder, name + ".step"), name, seed, length,
                                       width, height, cw, ch, edges, holes)
        rows.append("%s %s %s %s %s %s %d %s %s %s  # %s" % (
            name, number(length), number(width), number(height), number(cw), number(ch), edges,
            number(shift[0]), number(shift[1]), number(shift[2]), placement))
    with open(os.path.join(folder, "blocks.txt"), "w", encoding="ascii", newline="\n") as out:
        out.write("# name length width height chamferWidth chamferHeight edges x0 y0 z0\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
