#!/usr/bin/env python3
"""Writes simulation/prototypes/MarchingCubesTable.cpp: the 256 rows of the
marching-cubes triangle table.

Each row is built from the cell's faces: on every face the crossing edges are
joined into segments (on a face whose two material corners lie on a diagonal,
each material corner is cut off by its own segment, so the air connects across
the face and both cells sharing it cut it alike). The segments chain into
closed loops, each loop is oriented so that its triangles face from the
material into the air, and fanned. A few rows keep a fixed triangulation that
other code and tests name; they have the same loops.

Run: python3 resources/tools/make_marching_cubes_table.py > simulation/prototypes/MarchingCubesTable.cpp
"""

import sys


def corner_pos(c):
    return (c & 1, (c >> 1) & 1, (c >> 2) & 1)


def corner_index(x, y, z):
    return x + 2 * y + 4 * z


# Edge e joins its lower corner to its upper one.
EDGES = []
for e in range(12):
    if e < 4:
        lo = corner_index(0, e & 1, e >> 1)
        hi = lo + 1
    elif e < 8:
        lo = corner_index((e - 4) & 1, 0, (e - 4) >> 1)
        hi = lo + 2
    else:
        lo = corner_index((e - 8) & 1, (e - 8) >> 1, 0)
        hi = lo + 4
    EDGES.append((lo, hi))


def edge_of(a, b):
    for e, (lo, hi) in enumerate(EDGES):
        if {lo, hi} == {a, b}:
            return e
    raise ValueError("corners %d and %d share no edge" % (a, b))


def face_rings():
    rings = []
    for axis in range(3):
        others = [a for a in range(3) if a != axis]
        for side in range(2):
            corners = [c for c in range(8) if corner_pos(c)[axis] == side]

            def uv(c):
                p = corner_pos(c)
                return (p[others[0]], p[others[1]])

            rings.append([next(c for c in corners if uv(c) == r)
                          for r in [(0, 0), (1, 0), (1, 1), (0, 1)]])
    return rings


FACES = face_rings()


def sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def midpoint(e):
    lo, hi = EDGES[e]
    a, b = corner_pos(lo), corner_pos(hi)
    return tuple((a[i] + b[i]) / 2 for i in range(3))


def towards_air(e, case):
    lo, hi = EDGES[e]
    if (case >> lo) & 1:
        return sub(corner_pos(hi), corner_pos(lo))
    return sub(corner_pos(lo), corner_pos(hi))


def facing(case, tri):
    """How far the triangle faces from the material into the air."""
    p = [midpoint(e) for e in tri]
    n = cross(sub(p[1], p[0]), sub(p[2], p[0]))
    return sum(dot(n, towards_air(e, case)) for e in tri)


def loops(case):
    material = lambda c: (case >> c) & 1
    links = {}
    for ring in FACES:
        crossings = [edge_of(ring[i], ring[(i + 1) % 4]) for i in range(4)
                     if material(ring[i]) != material(ring[(i + 1) % 4])]
        segments = []
        if len(crossings) == 2:
            segments = [tuple(crossings)]
        elif len(crossings) == 4:
            for i in range(4):
                if material(ring[i]):
                    segments.append((edge_of(ring[i - 1], ring[i]),
                                     edge_of(ring[i], ring[(i + 1) % 4])))
        for a, b in segments:
            links.setdefault(a, []).append(b)
            links.setdefault(b, []).append(a)
    seen = set()
    result = []
    for start in sorted(links):
        if start in seen:
            continue
        loop, prev, cur = [start], None, start
        seen.add(start)
        while True:
            nxt = min(links[cur]) if prev is None else [n for n in links[cur] if n != prev][0]
            if nxt == start:
                break
            loop.append(nxt)
            seen.add(nxt)
            prev, cur = cur, nxt
        p = [midpoint(e) for e in loop]
        area = (0, 0, 0)
        for i in range(len(p)):
            c = cross(p[i], p[(i + 1) % len(p)])
            area = tuple(area[j] + c[j] for j in range(3))
        if sum(dot(area, towards_air(e, case)) for e in loop) < 0:
            loop = [loop[0]] + loop[1:][::-1]
        result.append(loop)
    return result


def fan(loop, s):
    ring = loop[s:] + loop[:s]
    return [(ring[0], ring[i], ring[i + 1]) for i in range(len(ring) - 2, 0, -1)]


def best_fan(case, loop):
    """The fan whose triangles all face the air, from the lowest start."""
    for s in range(len(loop)):
        tris = fan(loop, s)
        if all(facing(case, t) > 0 for t in tris):
            return tris
    raise ValueError("case %d: no fan faces the air" % case)


FIXED_ROWS = {
    1: [(0, 4, 8)],
    2: [(5, 0, 9)],
    3: [(4, 9, 5), (4, 8, 9)],
    6: [(1, 10, 4), (9, 5, 0)],
    7: [(5, 1, 10), (5, 10, 9), (9, 10, 8)],
    15: [(8, 11, 10), (8, 9, 11)],
    60: [(4, 11, 10), (4, 5, 11), (6, 9, 8), (6, 7, 9)],
    105: [(0, 4, 8), (6, 10, 3), (7, 9, 2), (1, 5, 11)],
    128: [(7, 3, 11)],
    254: [(0, 8, 4)],
}


def has_ambiguous_face(case):
    material = lambda c: (case >> c) & 1
    return any(material(r[0]) == material(r[2]) and material(r[1]) == material(r[3])
               and material(r[0]) != material(r[1]) for r in FACES)


def triangles(case):
    if case in FIXED_ROWS:
        return FIXED_ROWS[case]
    # Without an ambiguous face the complement has the same loops: keep its
    # triangles, reversed, so both sides of a surface match.
    other = 255 - case
    if not has_ambiguous_face(case) and (other < case or other in FIXED_ROWS):
        return [(t[0], t[2], t[1]) for t in triangles(other)]
    return [t for loop in loops(case) for t in best_fan(case, loop)]


def row(case):
    tris = triangles(case)
    if any(facing(case, t) <= 0 for t in tris):
        raise ValueError("row %d faces the material" % case)
    word = len(tris)
    for m, e in enumerate(e for t in tris for e in t):
        word |= e << (4 + 4 * m)
    return word


def main():
    out = sys.stdout
    out.write("// Generated by resources/tools/make_marching_cubes_table.py; do not edit.\n")
    out.write("// Row word: bits 0-3 the triangle count n, then 3n edge numbers of four\n")
    out.write("// bits each, three per triangle in emission order.\n\n")
    out.write('#include "simulation/prototypes/MarchingCubesTable.h"\n\n')
    out.write("namespace mc {\n\n")
    out.write("const std::uint64_t triangleTable[256] = {\n")
    words = ["0x%xull," % row(case) for case in range(256)]
    width = max(len(w) for w in words)
    for case, word in enumerate(words):
        out.write("    %s // %d\n" % (word.ljust(width), case))
    out.write("};\n\n} // namespace mc\n")


if __name__ == "__main__":
    main()
