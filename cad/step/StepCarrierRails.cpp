/*
 * Geometric and topological tests on runs of boundary edges around STEP faces: whether two faces
 * lie on one surface, whether runs touch, close or form an open chain, and which normal or tangent
 * represents a run. Face numbers are 1-based, so they index the face map directly but need one
 * subtracted for the record vector. Vertices are matched by topological identity, not by distance.
 * No state is kept between calls; results come back through reference or pointer arguments, with a
 * bool for success.
 */
#include "cad/step/StepCarrierRails.h"

#include "cad/step/StepFaceNormalProbes.h"
#include "cad/step/StepFaceSelection.h"

#include <BRepAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <glm/geometric.hpp>

#include <cmath>

namespace StepFaceSelection {

namespace {

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void verticesOf(const TopoDS_Edge& edge, TopoDS_Vertex& first, TopoDS_Vertex& last)
{
    // With the last argument false, the edge's own orientation is ignored, so first and last
    // follow the underlying edge.
    TopExp::Vertices(edge, first, last, Standard_False);
}

bool sameVertex(const TopoDS_Vertex& a, const TopoDS_Vertex& b)
{
    // IsSame ignores orientation, so a vertex matches whether it starts or ends an edge. The null
    // checks matter because two null shapes would otherwise compare as the same.
    return !a.IsNull() && !b.IsNull() && a.IsSame(b);
}

} // namespace

// Compares the unbounded surfaces, not the trimmed faces, so separate patches of one cylinder
// match. Any kind outside the four listed gives false, even for identical records.
bool isSameSurface(const StepFaceRecord& a, const StepFaceRecord& b)
{
    if (a.surfaceKind != b.surfaceKind)
        return false;
    const int32_t kind = a.surfaceKind;
    if (kind != StepSurfaceKind::Plane && kind != StepSurfaceKind::Cylinder &&
        kind != StepSurfaceKind::Cone && kind != StepSurfaceKind::Torus)
        return false;
    if (!finite(a.axis) || !finite(b.axis) || !finite(a.origin) || !finite(b.origin))
        return false;
    const float la = glm::length(a.axis);
    const float lb = glm::length(b.axis);
    if (!(la > 1e-6f) || !(lb > 1e-6f))
        return false;
    // The absolute value accepts opposite axes. Writing the tests as negated comparisons makes a
    // NaN result count as a mismatch. The limit 0.9999 allows roughly 0.8 degrees.
    if (!(std::abs(glm::dot(a.axis, b.axis) / (la * lb)) >= 0.9999f))
        return false;
    const glm::vec3 u = a.axis / la;
    const glm::vec3 d = b.origin - a.origin;
    // Splits the origin offset into a part along the axis and a remainder across it. For cylinders
    // with axis z and origins (0,0,0) and (0,0,30), along is 30 and the remainder is zero, so
    // sliding the origin along the axis does not matter.
    const float along = glm::dot(d, u);
    switch (kind) {
    case StepSurfaceKind::Plane:
        return std::abs(along) <= 0.01;
    case StepSurfaceKind::Cylinder:
        return std::abs(a.radius - b.radius) <= 0.01 && glm::length(d - along * u) <= 0.01;
    case StepSurfaceKind::Cone:
        return std::abs(a.radius - b.radius) <= 0.01 && glm::length(d - along * u) <= 0.01 &&
               std::abs(a.semiAngle - b.semiAngle) <= 1e-6;
    // A torus has a fixed centre, so the whole offset must vanish, not just the part across the
    // axis.
    default: // torus
        return std::abs(a.radius - b.radius) <= 0.01 &&
               std::abs(a.majorRadius - b.majorRadius) <= 0.01 && glm::length(d) <= 0.01;
    }
}

// limit is the cosine of the largest accepted angle, and opposite directions count as parallel. A
// near-zero vector has no direction and gives false.
bool isNearlyParallel(const glm::vec3& a, const glm::vec3& b, double limit)
{
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f)
        return false;
    return std::abs(glm::dot(a, b)) / (la * lb) >= limit;
}

bool edgesShareVertex(const TopoDS_Edge& a, const TopoDS_Edge& b)
{
    TopoDS_Vertex a1, a2, b1, b2;
    verticesOf(a, a1, a2);
    verticesOf(b, b1, b2);
    return sameVertex(a1, b1) || sameVertex(a1, b2) || sameVertex(a2, b1) || sameVertex(a2, b2);
}

bool runsTouch(const CarrierBoundaryRun& a, const CarrierBoundaryRun& b)
{
    for (const CarrierBoundaryEdge& x : a.edges)
        for (const CarrierBoundaryEdge& y : b.edges)
            if (edgesShareVertex(x.edge, y.edge))
                return true;
    return false;
}

// Adds one use of the vertex to a linear tally. False means only that the vertex was null; callers
// treat that as a failed run.
bool countVertexUse(VertexUse& uses, const TopoDS_Vertex& vertex)
{
    if (vertex.IsNull())
        return false;
    for (auto& use : uses)
        if (use.first.IsSame(vertex)) {
            ++use.second;
            return true;
        }
    uses.emplace_back(vertex, 1);
    return true;
}

// True when every vertex is used exactly twice. Several separate loops pass, as does one closed
// edge, whose single vertex is counted at both ends. A branch vertex with three uses fails.
bool edgesFormClosedLoops(const std::vector<CarrierBoundaryEdge>& edges)
{
    if (edges.empty())
        return false;
    VertexUse uses;
    for (const CarrierBoundaryEdge& e : edges) {
        TopoDS_Vertex first, last;
        verticesOf(e.edge, first, last);
        if (!countVertexUse(uses, first) || !countVertexUse(uses, last))
            return false;
    }
    for (const auto& use : uses)
        if (use.second != 2)
            return false;
    return true;
}

// Order matters: runs 0 and 1 are the rails, 2 and 3 the caps. The rails must not meet, and each
// cap must touch both. An empty rail fails in the cap loop, since nothing can touch it.
bool hasRailsAndTwoCaps(const std::vector<CarrierBoundaryRun>& runs)
{
    if (runs.size() != 4)
        return false;
    if (!runs[0].edges.empty() && !runs[1].edges.empty() && runsTouch(runs[0], runs[1]))
        return false;
    for (std::size_t cap = 2; cap < 4; ++cap)
        if (runs[cap].edges.empty() || !runsTouch(runs[cap], runs[0]) ||
            !runsTouch(runs[cap], runs[1]))
            return false;
    return true;
}

void collectDistinctVertices(const std::vector<CarrierBoundaryEdge>& edges,
                             std::vector<TopoDS_Vertex>& vertices)
{
    vertices.clear();
    auto keep = [&](const TopoDS_Vertex& v) {
        if (v.IsNull())
            return;
        for (const TopoDS_Vertex& known : vertices)
            if (known.IsSame(v))
                return;
        vertices.push_back(v);
    };
    for (const CarrierBoundaryEdge& e : edges) {
        TopoDS_Vertex first, last;
        verticesOf(e.edge, first, last);
        keep(first);
        keep(last);
    }
}

// Duplicates are removed first, so a vertex joining two edges of a run counts once.
int countSharedVertices(const std::vector<CarrierBoundaryEdge>& edges,
                        const CarrierBoundaryRun& run)
{
    std::vector<TopoDS_Vertex> mine, theirs;
    collectDistinctVertices(edges, mine);
    collectDistinctVertices(run.edges, theirs);
    int shared = 0;
    for (const TopoDS_Vertex& v : mine)
        for (const TopoDS_Vertex& w : theirs)
            if (v.IsSame(w)) {
                ++shared;
                break;
            }
    return shared;
}

// Accepts a fully shared run whose neighbours all lie on the first neighbour's surface, and
// returns its two end vertices. Use ends and face only on true, as a failure can leave them partly
// filled.
bool runNeighbourChain(const std::vector<StepFaceRecord>& records, const CarrierBoundaryRun& run,
                       std::vector<TopoDS_Vertex>& ends, int& face)
{
    ends.clear();
    face = -1;
    if (run.edges.empty() || run.neighbourFace < 1 || run.freeLength > 0.0 ||
        run.sharedEdgeCount != static_cast<int32_t>(run.edges.size()))
        return false;
    const int count = static_cast<int>(records.size());
    VertexUse uses;
    for (const CarrierBoundaryEdge& e : run.edges) {
        if (e.neighbourFace < 1 || e.neighbourFace > count)
            return false;
        if (face < 0)
            face = e.neighbourFace;
        else if (!isSameSurface(records[static_cast<std::size_t>(face - 1)],
                                records[static_cast<std::size_t>(e.neighbourFace - 1)]))
            return false;
        TopoDS_Vertex first, last;
        verticesOf(e.edge, first, last);
        if (!countVertexUse(uses, first) || !countVertexUse(uses, last))
            return false;
    }
    for (const auto& use : uses) {
        if (use.second != 1 && use.second != 2)
            return false;
        // Three edges in a row give use counts 1, 2, 2, 1, so the two single uses are the ends. A
        // closed loop yields none and is rejected below.
        if (use.second == 1)
            ends.push_back(use.first);
    }
    return face > 0 && ends.size() == 2;
}

// Takes the normal from the longest edge that yields one; edges that fail are skipped rather than
// ending the search. On equal lengths the earlier edge wins, and normal is left untouched when
// false is returned.
bool railNeighbourNormal(const std::vector<CarrierBoundaryEdge>& edges,
                         const TopTools_IndexedMapOfShape& faceMap, glm::dvec3& normal, int* face)
{
    if (face)
        *face = -1;
    bool found = false;
    double longest = 0.0;
    for (const CarrierBoundaryEdge& e : edges) {
        if (e.neighbourFace < 1 || e.neighbourFace > faceMap.Extent())
            continue;
        gp_Pnt p;
        if (!edgePointAtFraction(e.edge, p, 0.5))
            continue;
        glm::dvec3 n;
        if (!faceNormalNearEdgePoint(e.edge, TopoDS::Face(faceMap(e.neighbourFace)), p, n, 0.5))
            continue;
        if (!found || e.length > longest) {
            found = true;
            longest = e.length;
            normal = n;
            if (face)
                *face = e.neighbourFace;
        }
    }
    return found;
}

bool railTangent(const std::vector<CarrierBoundaryEdge>& edges, glm::dvec3& tangent)
{
    const CarrierBoundaryEdge* longest = nullptr;
    for (const CarrierBoundaryEdge& e : edges)
        if (!longest || e.length > longest->length)
            longest = &e;
    if (!longest || longest->edge.IsNull())
        return false;
    // Open CASCADE reports problems such as an edge without curve geometry by throwing, which
    // becomes a plain false here.
    try {
        BRepAdaptor_Curve curve(longest->edge);
        const double first = curve.FirstParameter();
        const double last = curve.LastParameter();
        if (!std::isfinite(first) || !std::isfinite(last) || !(std::abs(last - first) > 1e-12))
            return false;
        gp_Pnt p;
        gp_Vec d;
        curve.D1(0.5 * (first + last), p, d);
        const glm::dvec3 t(d.X(), d.Y(), d.Z());
        // Guards the normalisation: a vanishing derivative has no direction. The limit applies to
        // the squared length, so it means a length of 1e-10.
        if (!(glm::dot(t, t) > 1e-20))
            return false;
        tangent = glm::normalize(t);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// With requireAll, every edge needs two valid faces and tangent continuity; otherwise one tangent
// edge is enough and edges lacking a face are ignored.
bool isRunTangentToNeighbours(const std::vector<CarrierBoundaryEdge>& edges,
                              const TopTools_IndexedMapOfShape& faceMap, bool requireAll)
{
    if (edges.empty())
        return false;
    const int count = faceMap.Extent();
    bool tested = false;
    for (const CarrierBoundaryEdge& e : edges) {
        if (e.ownerFace < 1 || e.ownerFace > count || e.neighbourFace < 1 ||
            e.neighbourFace > count) {
            if (requireAll)
                return false;
            continue;
        }
        const bool tangent = isEdgeTangentContinuous(e.edge, TopoDS::Face(faceMap(e.ownerFace)),
                                                     TopoDS::Face(faceMap(e.neighbourFace)));
        tested = true;
        if (requireAll && !tangent)
            return false;
        if (!requireAll && tangent)
            return true;
    }
    // In the any-edge mode, reaching this point means no tangent edge was found, so the result is
    // false.
    return requireAll && tested;
}

} // namespace StepFaceSelection
