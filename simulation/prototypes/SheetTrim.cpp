/*
 * Cuts a sphere into a sheet one unit node at a time. cutNode first sorts the node by its distance
 * from the cutter: untouched, sunk whole, or crossed by the rim. A crossed node is trimmed
 * according to how many corners lie inside, by sliding its doubled corner vertices along the
 * node's edges to the sphere. Grid point flags are shared between neighbouring nodes and carry the
 * result from one cut to the next, so a node sinks once all four of its points are cut.
 */
#include "simulation/prototypes/SheetTrim.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace sheet {

// In an uncut node the two copies at each corner coincide, so only (0, 4, 3) and (0, 7, 4) have
// area. The other four triangles open up when trimming separates the copies.
const std::uint32_t kNodeTriangles[18] = {1, 0, 2, 2, 0, 3, 0, 4, 3, 0, 7, 4, 4, 7, 6, 4, 6, 5};

glm::vec3 sphereExitPoint(const glm::vec3& a, const glm::vec3& b, const glm::vec3& centre,
                          float radius)
{
    const float length = glm::length(b - a);
    // Written as a negation so that a NaN length also returns a.
    if (!(length > 0.0f))
        return a;
    const glm::vec3 u = (b - a) / length;
    const glm::vec3 w = centre - a;
    const float t = glm::dot(w, u);
    const float disc = radius * radius - (glm::dot(w, w) - t * t);
    if (disc < 0.0f)
        return a;
    // t is the centre's projection on the line and the root is half the chord, so s is the far
    // crossing. From (0, 0, 0) toward (1, 0, 0) with centre (-1, 0, 0) and radius 1.5, t is -1,
    // disc is 2.25 and s is 0.5.
    const float s = t + std::sqrt(disc);
    if (s <= 0.0f)
        return a;
    if (s >= length)
        return b;
    return a + s * u;
}

void pushOntoSphere(glm::vec3& a, glm::vec3& b, const glm::vec3& centre, float radius)
{
    const float da = glm::length(a - centre);
    const float db = glm::length(b - centre);
    // One point on or outside the sphere leaves both where they are.
    if (!(da < radius && db < radius))
        return;
    if (da > 0.0f)
        a = centre + (a - centre) * (radius / da);
    if (db > 0.0f)
        b = centre + (b - centre) * (radius / db);
}

namespace {

// A view of one node during a cut. Its helpers write straight into the sheet's vertices, so each
// step sees what earlier steps moved.
struct Node
{
    SheetNodes& sheet;
    int x, y, first;
    glm::vec3 c;
    float r;

    glm::vec3& v(int k) { return sheet.vertex(first + k); }
    void push(int j, int k) { pushOntoSphere(v(j), v(k), c, r); }
    glm::vec3 exit(int j, int k) { return sphereExitPoint(v(j), v(k), c, r); }
    bool inSquare(const glm::vec3& p) const
    {
        return p.x >= float(x) && p.x <= float(x + 1) && p.y >= float(y) && p.y <= float(y + 1);
    }
    // One-corner move: kept inside the square and only further along.
    void slide(int j, int k, int axis, bool increasing)
    {
        // Must precede exit, which reads the vertices this may move.
        push(j, k);
        const glm::vec3 p = exit(j, k);
        // Keeps an earlier, deeper trim: a later cut that reaches less far cannot pull the rim
        // back.
        const bool further = increasing ? p[axis] > v(j)[axis] : p[axis] < v(j)[axis];
        if (inSquare(p) && further)
            v(j) = p;
    }
    // Two-corner move: only further along, then the twin copy follows.
    void slidePair(int pushA, int pushB, int from, int to, int axis, bool increasing, int twin,
                   bool withPush)
    {
        if (withPush)
            push(pushA, pushB);
        const glm::vec3 p = exit(from, to);
        const bool further = increasing ? p[axis] > v(from)[axis] : p[axis] < v(from)[axis];
        if (further)
            v(from) = p;
        // Runs even if from stayed put, so the two copies always end together.
        v(twin) = v(from);
    }
    void both(int a, int b, const glm::vec3& p)
    {
        v(a) = p;
        v(b) = p;
    }
};

// The two copies at the cut corner part ways, each along its own edge. For P00, vertex 0 climbs
// toward 7 and vertex 1 moves right toward 2, which leaves the corner open between them.
void trimOneCorner(Node& n, const bool in[4])
{
    // Corners in the order P00, P10, P11, P01.
    if (in[0]) {
        n.slide(0, 7, 1, true);
        n.slide(1, 2, 0, true);
    }
    if (in[1]) {
        n.slide(2, 1, 0, false);
        n.slide(3, 4, 1, true);
    }
    if (in[2]) {
        n.slide(4, 3, 1, false);
        n.slide(5, 6, 0, false);
    }
    if (in[3]) {
        n.slide(6, 5, 0, true);
        n.slide(7, 0, 1, false);
    }
}

// Here both copies of a corner move together along the edge leading to the uncut side. For the
// left side, 6 slides toward 5 with 7 following, and 1 toward 2 with 0 following. Where withPush
// is false the first two arguments are not read.
void trimTwoCorners(Node& n, const bool in[4])
{
    if (in[0] && in[3]) { // left
        n.slidePair(5, 6, 6, 5, 0, true, 7, true);
        n.slidePair(1, 2, 1, 2, 0, true, 0, true);
    }
    if (in[0] && in[1]) { // bottom
        n.slidePair(7, 0, 0, 7, 1, true, 1, true);
        n.slidePair(0, 0, 3, 4, 1, true, 2, false);
    }
    if (in[1] && in[2]) { // right
        n.slidePair(6, 5, 5, 6, 0, false, 4, true);
        n.slidePair(0, 0, 2, 1, 0, false, 3, false);
    }
    if (in[2] && in[3]) { // top
        n.slidePair(3, 4, 4, 3, 1, false, 5, true);
        n.slidePair(7, 0, 7, 0, 1, false, 6, true);
    }
}

// Everything is drawn toward the one corner outside: its neighbours along the edges, the opposite
// corner along the diagonal. The targets are copies of the outside corner, which no call in the
// branch moves, so the calls do not affect each other.
void trimThreeCorners(Node& n, const bool in[4])
{
    if (!in[2]) {
        n.both(6, 7, n.exit(6, 5));
        n.both(3, 2, n.exit(3, 4));
        n.both(0, 1, n.exit(0, 4));
    } else if (!in[0]) {
        n.both(6, 7, n.exit(6, 0));
        n.both(3, 2, n.exit(3, 1));
        n.both(5, 4, n.exit(5, 1));
    } else if (!in[1]) {
        n.both(4, 5, n.exit(4, 3));
        n.both(1, 0, n.exit(1, 2));
        n.both(7, 6, n.exit(7, 2));
    } else {
        n.both(4, 5, n.exit(4, 6));
        n.both(0, 1, n.exit(0, 7));
        n.both(3, 2, n.exit(3, 7));
    }
}

} // namespace

void cutNode(SheetNodes& sheet, int x, int y, const glm::vec3& centre, float radius)
{
    const int w = sheet.width();
    const int h = sheet.height();
    // A sheet of w by h points has one node fewer each way.
    if (x < 0 || y < 0 || x >= w - 1 || y >= h - 1)
        return;
    const int node = (w - 1) * y + x;
    const glm::vec3 q(float(x) + 0.5f, float(y) + 0.5f, 0.0f);
    const float d = glm::length(centre - q);
    const int points[4] = {y * w + x, y * w + x + 1, (y + 1) * w + x + 1, (y + 1) * w + x};
    // Corners lie at most kHalfDiagonal from q, so outside this band all four are on the same
    // side. With radius 3, a node at d = 2.2 sinks whole and one at d = 3.8 is left alone.
    if (!(radius - kHalfDiagonal < d && d < radius + kHalfDiagonal)) {
        if (d < radius) {
            for (int p : points)
                sheet.flag(p) = 0;
            sheet.lowerNode(node, q);
        }
        return;
    }
    auto allCut = [&] {
        for (int p : points)
            if (sheet.flag(p) != 0)
                return false;
        return true;
    };
    // Earlier cuts may have taken all four points between them, even if this sphere reaches fewer.
    if (allCut()) {
        sheet.lowerNode(node, q);
        return;
    }
    const glm::vec3 corners[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
    bool in[4];
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        in[k] = glm::length(corners[k] - centre) < radius;
        count += in[k] ? 1 : 0;
    }
    if (count == 0)
        return;
    // With w = 5, node (2, 1) is number 6 and owns vertices 48 to 55.
    Node n{sheet, x, y, 8 * node, centre, radius};
    if (count == 1)
        trimOneCorner(n, in);
    else if (count == 2)
        trimTwoCorners(n, in);
    else if (count == 3)
        trimThreeCorners(n, in);
    for (int k = 0; k < 4; ++k)
        if (in[k])
            sheet.flag(points[k]) = 0;
    // Checked again after the flags change: this cut may have taken the last point left by earlier
    // ones.
    if (count == 4 || allCut())
        sheet.lowerNode(node, q);
}

} // namespace sheet
