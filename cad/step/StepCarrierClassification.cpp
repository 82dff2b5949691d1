// Fillet and chamfer carriers of a STEP solid: faces of one carrier kind
// joined across edges into groups, each group's boundary chained into runs,
// the strip shape proved from its rails and caps, its width measured, and
// fillet groups joined through spherical corners.

#include "cad/step/StepFaceBuildPhases.h"

#include "cad/step/StepCarrierRails.h"
#include "cad/step/StepCarrierWidth.h"
#include "cad/step/StepFaceNormalProbes.h"
#include "cad/step/StepFaceSelection.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include "geometry/DisjointSets.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace StepFaceSelection {

namespace {

// A set of faces is named by its smallest index, whatever the join order.
using SmallestRootSets = geometry::BasicDisjointSets<int>;

// A candidate kind by surface alone: a big flat wall is a Chamfer candidate as much as a narrow
// bevel is. measureGroup decides later, and carrierMeasured tells the two apart. Spheres get None
// here and become Fillet carriers through joinThroughCorners.
int32_t carrierKindOf(int32_t surfaceKind)
{
    switch (surfaceKind) {
    case StepSurfaceKind::Plane:
    case StepSurfaceKind::Cone:
        return CarrierKind::Chamfer;
    case StepSurfaceKind::Cylinder:
    case StepSurfaceKind::Torus:
        return CarrierKind::Fillet;
    default:
        return CarrierKind::None;
    }
}

// Clears what an earlier classification may have left, since measureGroup leaves the width fields
// of a rejected group untouched. A group id of -1 means no group; assigned ids are face indices
// from 1 up.
void resetCarrierFields(StepFaceRecord& r)
{
    r.carrierKind = CarrierKind::None;
    r.carrierWidth = 0.0;
    r.widthPointA = glm::vec3(0.0f);
    r.widthPointB = glm::vec3(0.0f);
    r.widthSamples.clear();
    r.carrierMeasured = false;
    r.carrierGroupId = -1;
}

// Shared context of one classification. Faces and edges are numbered from 1 as in the OpenCASCADE
// maps, while records starts at 0, so face 1 lives in records[0]. It holds references to the
// caller's containers and must not outlive the call. record() does no range check: an index from
// the edge table goes through validFace first.
struct CarrierPass
{
    const TopTools_IndexedMapOfShape& faceMap;
    const TopTools_IndexedMapOfShape& edgeMap;
    const EdgeFaceLists& edgeFaces;
    std::vector<StepFaceRecord>& records;
    int faceCount = 0;

    const StepFaceRecord& record(int face) const
    {
        return records[static_cast<std::size_t>(face - 1)];
    }
    bool validFace(int face) const { return face >= 1 && face <= faceCount; }
    TopoDS_Face face(int index) const { return TopoDS::Face(faceMap(index)); }
};

// The boundary edges of a group; false when the group's boundary is not a
// clean one (unknown edges, three owners, zero lengths ...).
bool collectBoundaryEdges(const CarrierPass& pass, const std::vector<int>& members,
                          const std::vector<char>& inGroup, std::vector<CarrierBoundaryEdge>& out)
{
    // Worked example for a group of faces 3 and 4: owners {3, 4} are an inner edge and skipped;
    // {3, 9} gives a boundary edge with neighbour 9; a lone {3} is a free edge on a plane but,
    // unless it is a seam, rejects the group on a cylinder; {3, 4, 9} rejects it too. After a
    // false return, out may hold part of the boundary.
    std::set<int> taken;
    for (int f : members) {
        const TopoDS_Face face = pass.face(f);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(face, TopAbs_EDGE, edges);
        for (int k = 1; k <= edges.Extent(); ++k) {
            const TopoDS_Edge edge = TopoDS::Edge(edges(k));
            if (BRep_Tool::Degenerated(edge))
                continue;
            const int idx = pass.edgeMap.FindIndex(edge);
            // An edge unknown to the table can still be a seam, where a face meets itself; that is
            // no boundary and is passed over. Otherwise its neighbour is unknown and the group is
            // given up.
            if (idx == 0 || idx >= static_cast<int>(pass.edgeFaces.size())) {
                if (BRep_Tool::IsClosed(edge, face))
                    continue;
                return false;
            }
            if (taken.count(idx))
                continue;
            const std::vector<int32_t>& owners = pass.edgeFaces[static_cast<std::size_t>(idx)];
            if (owners.size() != 2 && BRep_Tool::IsClosed(edge, face))
                continue;
            if (owners.empty())
                return false;
            int inside = 0, outside = 0, insideOwner = -1, outsideOwner = -1;
            for (int32_t o : owners) {
                if (!pass.validFace(o))
                    return false;
                if (inGroup[static_cast<std::size_t>(o)]) {
                    ++inside;
                    insideOwner = o;
                } else {
                    ++outside;
                    outsideOwner = o;
                }
            }
            if (inside == 2 && outside == 0)
                continue;
            if (inside != 1 || insideOwner != f)
                return false;
            CarrierBoundaryEdge boundary;
            boundary.edge = edge;
            boundary.ownerFace = f;
            if (outside == 1 && owners.size() == 2) {
                boundary.neighbourFace = outsideOwner;
            } else if (outside == 0 && owners.size() == 1 &&
                       pass.record(f).surfaceKind == StepSurfaceKind::Plane) {
                boundary.isFree = true;
            } else {
                return false;
            }
            taken.insert(idx);
            try {
                GProp_GProps properties;
                BRepGProp::LinearProperties(edge, properties, Standard_False, Standard_False);
                boundary.length = properties.Mass();
            } catch (const Standard_Failure&) {
                return false;
            }
            // One unmeasurable edge rejects the whole group, because run lengths decide which runs
            // become rails.
            if (!std::isfinite(boundary.length) || boundary.length <= 1e-7)
                return false;
            out.push_back(boundary);
        }
    }
    return true;
}

bool isLine(const TopoDS_Edge& edge)
{
    return BRepAdaptor_Curve(edge).GetType() == GeomAbs_Line;
}

// Two touching edges of one plane group that go on in a straight line
// (short non-line pieces of at most 0.01 next to a line count too).
bool straightContinuation(const CarrierBoundaryEdge& a, const CarrierBoundaryEdge& b)
{
    try {
        const bool lineA = isLine(a.edge);
        const bool lineB = isLine(b.edge);
        const bool finiteLengths = std::isfinite(a.length) && std::isfinite(b.length);
        const bool eligible =
            (lineA && lineB) || (finiteLengths && ((!lineA && a.length <= 0.01 && lineB) ||
                                                   (lineA && !lineB && b.length <= 0.01)));
        if (!eligible)
            return false;
    } catch (const Standard_Failure&) {
        return false;
    }
    TopoDS_Vertex a1, a2, b1, b2;
    TopExp::Vertices(a.edge, a1, a2, Standard_False);
    TopExp::Vertices(b.edge, b1, b2, Standard_False);
    if (a1.IsNull() || a2.IsNull() || b1.IsNull() || b2.IsNull())
        return false;
    const TopoDS_Vertex* s = nullptr;
    const TopoDS_Vertex* otherA = nullptr;
    const TopoDS_Vertex* otherB = nullptr;
    if (a1.IsSame(b1)) {
        s = &a1, otherA = &a2, otherB = &b2;
    } else if (a1.IsSame(b2)) {
        s = &a1, otherA = &a2, otherB = &b1;
    } else if (a2.IsSame(b1)) {
        s = &a2, otherA = &a1, otherB = &b2;
    } else if (a2.IsSame(b2)) {
        s = &a2, otherA = &a1, otherB = &b1;
    } else {
        return false;
    }
    const gp_Pnt ps = BRep_Tool::Pnt(*s);
    const gp_Vec da(ps, BRep_Tool::Pnt(*otherA));
    const gp_Vec db(ps, BRep_Tool::Pnt(*otherB));
    // A closed edge has both ends at one point and hence no direction. Written negated, the test
    // also turns down NaN.
    if (!(da.SquareMagnitude() > 1e-20) || !(db.SquareMagnitude() > 1e-20))
        return false;
    // Both vectors point away from the shared vertex, so a straight continuation has a cosine near
    // -1. The absolute value accepts +1 as well. 0.9999 allows a bend of about 0.8 degrees.
    return std::abs(da.Dot(db)) / (da.Magnitude() * db.Magnitude()) >= 0.9999;
}

std::vector<CarrierBoundaryRun> chainRuns(const CarrierPass& pass,
                                          const std::vector<CarrierBoundaryEdge>& edges)
{
    const int k = static_cast<int>(edges.size());
    SmallestRootSets sets(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j) {
            const CarrierBoundaryEdge& a = edges[static_cast<std::size_t>(i)];
            const CarrierBoundaryEdge& b = edges[static_cast<std::size_t>(j)];
            // A run follows one neighbouring surface, even where that is split into several faces.
            // Free edges have no neighbour, so this is false for them and just the plane rule
            // below can join them.
            const bool neighbourCompatible =
                a.neighbourFace > 0 && b.neighbourFace > 0 &&
                (a.neighbourFace == b.neighbourFace ||
                 isSameSurface(pass.record(a.neighbourFace), pass.record(b.neighbourFace)));
            const bool sameOwnerPlane =
                pass.validFace(a.ownerFace) && pass.validFace(b.ownerFace) &&
                pass.record(a.ownerFace).surfaceKind == StepSurfaceKind::Plane &&
                pass.record(b.ownerFace).surfaceKind == StepSurfaceKind::Plane &&
                isSameSurface(pass.record(a.ownerFace), pass.record(b.ownerFace));
            const bool touching = edgesShareVertex(a.edge, b.edge);
            if (!touching)
                continue;
            // The second rule keeps a straight side of a plane strip in one run where its
            // neighbour changes or is absent. Joins carry over: if edges 0 and 1 join and 1 and 2
            // join, the three form one run.
            if (neighbourCompatible || (sameOwnerPlane && straightContinuation(a, b)))
                sets.joinUnderLowest(i, j);
        }
    std::map<int, CarrierBoundaryRun> byRoot;
    for (int i = 0; i < k; ++i)
        byRoot[sets.root(i)].edges.push_back(edges[static_cast<std::size_t>(i)]);
    std::vector<CarrierBoundaryRun> runs;
    for (auto& entry : byRoot) {
        CarrierBoundaryRun& run = entry.second;
        for (const CarrierBoundaryEdge& e : run.edges) {
            run.totalLength += e.length;
            if (e.isFree)
                run.freeLength += e.length;
            else
                ++run.sharedEdgeCount;
            if (e.neighbourFace > 0 &&
                (run.neighbourFace < 0 || e.neighbourFace < run.neighbourFace))
                run.neighbourFace = e.neighbourFace;
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

bool longerFirst(const CarrierBoundaryRun& a, const CarrierBoundaryRun& b)
{
    // Lengths within 1e-9 count as equal, so rounding noise does not choose between two equal
    // rails; the smaller neighbour index does.
    if (std::abs(a.totalLength - b.totalLength) > 1e-9)
        return a.totalLength > b.totalLength;
    return a.neighbourFace < b.neighbourFace;
}

// Rails first: runs with a neighbour, then the longer, then the smaller
// neighbour. Stable, so the rails never depend on the sort's whims.
void sortRuns(std::vector<CarrierBoundaryRun>& runs)
{
    std::stable_sort(runs.begin(), runs.end(),
                     [](const CarrierBoundaryRun& a, const CarrierBoundaryRun& b) {
                         // Runs of 50 (free), 40 (neighbour 7) and 40 (neighbour 3) end up as
                         // 40/3, 40/7, 50: a free run cannot become a rail ahead of one with a
                         // neighbour, however long it is.
                         const bool na = a.neighbourFace > 0;
                         const bool nb = b.neighbourFace > 0;
                         if (na != nb)
                             return na;
                         return longerFirst(a, b);
                     });
}

// A torus band whose boundary falls into many runs may still be two closed
// loops: merged touching runs replace the runs when they are.
void mergeTorusRuns(std::vector<CarrierBoundaryRun>& runs)
{
    // Example: a full torus band whose two circles each border three unlike faces comes in as six
    // runs and leaves as two. A band with rails and caps touches all the way round, merges into
    // one and fails the test at the end, so its runs stay as they were.
    const int r = static_cast<int>(runs.size());
    SmallestRootSets sets(static_cast<std::size_t>(r));
    for (int i = 0; i < r; ++i)
        for (int j = i + 1; j < r; ++j)
            if (!runs[static_cast<std::size_t>(i)].edges.empty() &&
                !runs[static_cast<std::size_t>(j)].edges.empty() &&
                runsTouch(runs[static_cast<std::size_t>(i)], runs[static_cast<std::size_t>(j)]))
                sets.joinUnderLowest(i, j);
    std::vector<int> roots;
    std::map<int, CarrierBoundaryRun> merged;
    for (int i = 0; i < r; ++i) {
        const int root = sets.root(i);
        if (!merged.count(root))
            roots.push_back(root);
        CarrierBoundaryRun& m = merged[root];
        const CarrierBoundaryRun& run = runs[static_cast<std::size_t>(i)];
        m.edges.insert(m.edges.end(), run.edges.begin(), run.edges.end());
        m.totalLength += run.totalLength;
        m.freeLength += run.freeLength;
        m.sharedEdgeCount += run.sharedEdgeCount;
        if (run.neighbourFace > 0 && (m.neighbourFace < 0 || run.neighbourFace < m.neighbourFace))
            m.neighbourFace = run.neighbourFace;
    }
    std::vector<CarrierBoundaryRun> list;
    for (int root : roots)
        list.push_back(std::move(merged[root]));
    std::stable_sort(list.begin(), list.end(), longerFirst);
    if (list.size() == 2 && edgesFormClosedLoops(list[0].edges) &&
        edgesFormClosedLoops(list[1].edges))
        runs = std::move(list);
}

// What proveShape could establish. The flags waive tests in measureGroup: torusClosure the
// tangency test, planeStrip the ban on free edges, pointedStrip the ban on touching rails. A flag
// can be set just for its own surface kind, so cones have none.
struct ShapeProofs
{
    bool torusClosure = false;
    bool cylinderRing = false;
    bool planeStrip = false;
    bool planeRing = false;
    bool pointedStrip = false;
};

bool freeLengthSmall(const CarrierBoundaryRun& rail)
{
    if (!(rail.freeLength > 0.0))
        return true;
    const double shared = rail.totalLength - rail.freeLength;
    // Up to 1 % of the shared part may be free, and 0.01 is let through at the least. With a total
    // of 50, a free length of 0.4 passes (limit 0.496) and 0.5 does not (limit 0.495).
    return rail.freeLength <= std::max(0.01 * (shared > 0.0 ? shared : 0.0), 0.01);
}

// Expects sorted runs: the first two are the rails and up to two more are caps. Both rails need
// neighbours and must not touch each other. A cap may be half the shorter rail at most, 24 for
// rails of 50 and 48, and has to reach both rails.
bool planeStripHolds(const std::vector<CarrierBoundaryRun>& runs)
{
    const std::size_t r = runs.size();
    if (r < 2 || r > 4)
        return false;
    const CarrierBoundaryRun& rail0 = runs[0];
    const CarrierBoundaryRun& rail1 = runs[1];
    if (rail0.neighbourFace <= 0 || rail0.sharedEdgeCount <= 0 || rail1.neighbourFace <= 0 ||
        rail1.sharedEdgeCount <= 0 || runsTouch(rail0, rail1))
        return false;
    if (!freeLengthSmall(rail0) || !freeLengthSmall(rail1))
        return false;
    const double half = 0.5 * std::min(rail0.totalLength, rail1.totalLength);
    for (std::size_t i = 2; i < r; ++i)
        if (runs[i].edges.empty() || runs[i].totalLength > half || !runsTouch(runs[i], rail0) ||
            !runsTouch(runs[i], rail1))
            return false;
    // A strip with no free edge at all is no case for this proof; planeRing or pointedStrip may
    // still hold for it.
    for (const CarrierBoundaryRun& run : runs)
        if (run.freeLength > 0.0)
            return true;
    return false;
}

// A lens-like face: two runs that meet at both tips, with no caps. The runs may be traced in
// opposite directions, so their ends are compared both ways round, and the shared vertex count of
// 2 rules out contact between the tips.
bool pointedStripHolds(const CarrierPass& pass, const std::vector<CarrierBoundaryRun>& runs)
{
    if (runs.size() != 2)
        return false;
    std::vector<TopoDS_Vertex> ends0, ends1;
    int face0 = -1, face1 = -1;
    if (!runNeighbourChain(pass.records, runs[0], ends0, face0) ||
        !runNeighbourChain(pass.records, runs[1], ends1, face1))
        return false;
    if (isSameSurface(pass.record(face0), pass.record(face1)))
        return false;
    const bool sameEnds = (ends0[0].IsSame(ends1[0]) && ends0[1].IsSame(ends1[1])) ||
                          (ends0[0].IsSame(ends1[1]) && ends0[1].IsSame(ends1[0]));
    return sameEnds && countSharedVertices(runs[0].edges, runs[1]) == 2;
}

ShapeProofs proveShape(const CarrierPass& pass, int32_t surfaceKind,
                       const std::vector<CarrierBoundaryRun>& runs)
{
    ShapeProofs p;
    const std::size_t r = runs.size();
    if (surfaceKind == StepSurfaceKind::Torus) {
        // Two runs must be whole closed loops, as on a full ring; four must be rails with two caps
        // that each reach both rails. Another count, such as three, proves nothing.
        if (r == 2)
            p.torusClosure =
                edgesFormClosedLoops(runs[0].edges) && edgesFormClosedLoops(runs[1].edges);
        else if (r == 4)
            p.torusClosure = !runs[0].edges.empty() && !runs[1].edges.empty() &&
                             !runs[2].edges.empty() && !runs[3].edges.empty() &&
                             runsTouch(runs[2], runs[0]) && runsTouch(runs[2], runs[1]) &&
                             runsTouch(runs[3], runs[0]) && runsTouch(runs[3], runs[1]);
    } else if (surfaceKind == StepSurfaceKind::Cylinder) {
        p.cylinderRing = hasRailsAndTwoCaps(runs);
    } else if (surfaceKind == StepSurfaceKind::Plane) {
        p.planeStrip = planeStripHolds(runs);
        p.planeRing = hasRailsAndTwoCaps(runs);
        p.pointedStrip = pointedStripHolds(pass, runs);
    }
    return p;
}

// Success also means a length above 1e-10, so measureGroup can divide by the lengths of the
// normals. face may be null when the neighbour's index is not wanted.
bool usableNormal(const std::vector<CarrierBoundaryEdge>& rail, const CarrierPass& pass,
                  glm::dvec3& normal, int* face)
{
    return railNeighbourNormal(rail, pass.faceMap, normal, face) &&
           glm::dot(normal, normal) > 1e-20;
}

// Acceptance and measurement of one group whose runs are sorted.
void measureGroup(CarrierPass& pass, const std::vector<int>& members, int32_t surfaceKind,
                  int32_t carrierKind, std::vector<CarrierBoundaryRun>& runs)
{
    // Has to come before rail0 and rail1 are bound, as it may replace the contents of runs. An
    // early return from here on leaves the group unmeasured, while its faces keep their kind and
    // group id.
    if (surfaceKind == StepSurfaceKind::Torus)
        mergeTorusRuns(runs);
    if (runs.size() < 2)
        return;
    const CarrierBoundaryRun& rail0 = runs[0];
    const CarrierBoundaryRun& rail1 = runs[1];
    const double t0 = rail0.totalLength;
    const double t1 = rail1.totalLength;
    const ShapeProofs proof = proveShape(pass, surfaceKind, runs);
    const bool planeGroup = surfaceKind == StepSurfaceKind::Plane;
    const bool torusGroup = surfaceKind == StepSurfaceKind::Torus;

    if (planeGroup)
        for (const CarrierBoundaryRun& run : runs)
            if (run.freeLength > 0.0 && !proof.planeStrip)
                return;
    if (!(t0 > 0.01) || !(t1 > 0.01))
        return;
    // The shorter rail must have at least a quarter of the longer one's length: 40 and 12 pass, 40
    // and 8 do not.
    if (!(std::min(t0, t1) / std::max(t0, t1) >= 0.25))
        return;
    const bool anyProof =
        proof.cylinderRing || proof.torusClosure || proof.planeStrip || proof.planeRing;
    // Without a proof, a third run that rivals the rails makes the choice of rails doubtful. For
    // rails of 40 and 20 it has to stay under 5.
    if (!anyProof && runs.size() >= 3 && !(runs[2].totalLength < 0.25 * std::min(t0, t1)))
        return;
    if (!proof.pointedStrip && runsTouch(rail0, rail1))
        return;
    glm::dvec3 nA, nB;
    if (!usableNormal(rail0.edges, pass, nA, nullptr) ||
        !usableNormal(rail1.edges, pass, nB, nullptr))
        return;
    // Below 0.985 the directions of the neighbours' normals differ by more than about 10 degrees,
    // opposite normals counting as parallel.
    const bool notParallel =
        std::abs(glm::dot(nA, nB)) / (glm::length(nA) * glm::length(nB)) < 0.985;
    const bool fillet = carrierKind == CarrierKind::Fillet;
    // Chamfers between nearly parallel neighbours need a plane proof; a cone has none and is
    // dropped. Fillets pass, as one can round off the end between two parallel walls.
    if (!notParallel && !fillet &&
        !(planeGroup && (proof.planeStrip || proof.planeRing || proof.pointedStrip)))
        return;
    // Here fillet and chamfer part: a fillet runs smoothly into its neighbours along both rails,
    // unless torusClosure already proves its shape, while a chamfer must be tangent to neither.
    if (fillet) {
        const bool tangent = isRunTangentToNeighbours(rail0.edges, pass.faceMap, true) &&
                             isRunTangentToNeighbours(rail1.edges, pass.faceMap, true);
        if (!tangent && !proof.torusClosure)
            return;
    } else {
        if (isRunTangentToNeighbours(rail0.edges, pass.faceMap, false) ||
            isRunTangentToNeighbours(rail1.edges, pass.faceMap, false))
            return;
    }
    if (planeGroup) {
        glm::dvec3 a, b;
        if (!usableNormal(rail0.edges, pass, a, nullptr) ||
            !usableNormal(rail1.edges, pass, b, nullptr))
            return;
        // A plane facing nearly the same way as a neighbour is close to a continuation of that
        // face and no bevel. The first member speaks for the group, as its faces were joined by
        // matching surfaces.
        const glm::vec3 axis = pass.record(members.front()).axis;
        if (isNearlyParallel(axis, glm::vec3(a), 0.999) ||
            isNearlyParallel(axis, glm::vec3(b), 0.999))
            return;
    }

    int fA = -1, fB = -1;
    if (!usableNormal(rail0.edges, pass, nA, &fA) || !usableNormal(rail1.edges, pass, nB, &fB))
        return;
    const bool bothPlanes = pass.validFace(fA) && pass.validFace(fB) &&
                            pass.record(fA).surfaceKind == StepSurfaceKind::Plane &&
                            pass.record(fB).surfaceKind == StepSurfaceKind::Plane;
    // Stays true where the check below does not apply, as with a curved neighbour. Where it does
    // apply, 0.995 allows about 5.7 degrees between a rail and the line.
    bool alongIntersection = true;
    if (bothPlanes && notParallel && !torusGroup) {
        // The rails must run along the line in which the two planes meet.
        glm::dvec3 c = glm::cross(nA, nB);
        glm::dvec3 tangent0, tangent1;
        alongIntersection = false;
        if (glm::dot(c, c) > 1e-20 && railTangent(rail0.edges, tangent0) &&
            railTangent(rail1.edges, tangent1)) {
            c = glm::normalize(c);
            alongIntersection = std::abs(glm::dot(c, tangent0)) >= 0.995 &&
                                std::abs(glm::dot(c, tangent1)) >= 0.995;
        }
    }
    if (bothPlanes && notParallel && !alongIntersection && !proof.pointedStrip && !torusGroup)
        return;
    // Two planes with a proper intersection line are measured in setback mode. A pointed strip
    // whose rails bend away from that line gets here too, but with the mode off.
    const bool setbackMode = bothPlanes && notParallel && alongIntersection && !torusGroup;
    double width = 0.0;
    glm::dvec3 pointA, pointB;
    std::vector<glm::dvec3> samples;
    CarrierWidthReport report;
    if (!measureCarrierGroupWidth(rail0, rail1, setbackMode, nA, nB, proof.pointedStrip, width,
                                  pointA, pointB, samples, report))
        return;
    for (int f : members) {
        StepFaceRecord& r = pass.records[static_cast<std::size_t>(f - 1)];
        r.carrierWidth = width;
        r.widthPointA = glm::vec3(pointA);
        r.widthPointB = glm::vec3(pointB);
        r.widthSamples = samples;
        r.carrierMeasured = true;
    }
}

struct SphericalCorner
{
    int sphereFace = 0;
    std::vector<int> neighbourFaces; // ascending
};

// A sphere patch where exactly three fillets of its radius meet it
// tangentially.
bool isSphericalCorner(const CarrierPass& pass, int s, std::set<int>& neighbours)
{
    const TopoDS_Face sphere = pass.face(s);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(sphere, TopAbs_EDGE, edges);
    int counted = 0;
    for (int k = 1; k <= edges.Extent(); ++k) {
        const TopoDS_Edge edge = TopoDS::Edge(edges(k));
        if (BRep_Tool::Degenerated(edge))
            continue;
        ++counted;
        const int idx = pass.edgeMap.FindIndex(edge);
        if (idx == 0 || idx >= static_cast<int>(pass.edgeFaces.size()))
            return false; // missing edge topology
        const std::vector<int32_t>& owners = pass.edgeFaces[static_cast<std::size_t>(idx)];
        if (owners.size() != 2)
            return false; // not two-manifold
        // Exactly one of the two owners must be the sphere; this drops seams listed as {s, s} as
        // well as pairs without s.
        if ((owners[0] == s) == (owners[1] == s))
            return false; // invalid owner
        const int o = owners[0] == s ? owners[1] : owners[0];
        if (!pass.validFace(o))
            return false;
        const StepFaceRecord& other = pass.record(o);
        if (other.surfaceKind != StepSurfaceKind::Cylinder &&
            other.surfaceKind != StepSurfaceKind::Torus)
            return false; // the neighbour is no fillet carrier
        const double rs = pass.record(s).radius;
        const double ro = other.radius;
        if (!std::isfinite(rs) || !std::isfinite(ro) || rs <= 0.01 || ro <= 0.01)
            return false;
        // The tolerance is 1e-4 of the larger radius but at least 0.001: 5 and 5.0008 match, and
        // so do 50 and 50.004, where it is about 0.005.
        if (std::abs(rs - ro) > std::max(1e-4 * std::max(std::abs(rs), std::abs(ro)), 0.001))
            return false; // radius mismatch
        if (!isEdgeTangentContinuous(edge, sphere, pass.face(o)))
            return false;
        neighbours.insert(o);
    }
    // Both counts are needed: a fillet that meets the sphere along two edges would give three
    // edges but two faces.
    return counted == 3 && neighbours.size() == 3;
}

void joinThroughCorners(CarrierPass& pass, SmallestRootSets sets,
                        const std::vector<SphericalCorner>& corners)
{
    // sets is a copy, already holding the carrier groups. Joining a sphere with one face of a
    // group thus pulls in the whole group, and the caller's sets stay as they were.
    for (const SphericalCorner& c : corners)
        for (int o : c.neighbourFaces)
            sets.joinUnderLowest(c.sphereFace, o);
    // Roots are read after the last join, since a later corner can lower the root of an earlier
    // one. Corners linked by a common fillet share a root and are handled once.
    std::set<int> roots;
    for (const SphericalCorner& c : corners)
        roots.insert(sets.root(c.sphereFace));
    for (int root : roots) {
        std::set<int32_t> groupIds;
        double smallest = std::numeric_limits<double>::infinity();
        double largest = -std::numeric_limits<double>::infinity();
        int first = -1;
        for (int f = 1; f <= pass.faceCount; ++f) {
            const StepFaceRecord& r = pass.record(f);
            if (sets.root(f) != root || r.carrierKind != CarrierKind::Fillet ||
                !r.carrierMeasured || r.carrierGroupId <= 0 || r.widthSamples.empty())
                continue;
            groupIds.insert(r.carrierGroupId);
            smallest = std::min(smallest, r.carrierWidth);
            largest = std::max(largest, r.carrierWidth);
            if (first < 0)
                first = f;
        }
        // At least two measured groups must agree within 5 % of the largest width, or 0.01. Widths
        // 2.0 and 2.08 agree (0.08 against 0.104); 2.0 and 2.2 do not, and then the faces share a
        // group id but no width is passed on.
        const bool widthsAgree = groupIds.size() >= 2 && first > 0 && std::isfinite(smallest) &&
                                 std::isfinite(largest) &&
                                 largest - smallest <= std::max(0.05 * largest, 0.01);
        const StepFaceRecord source = first > 0 ? pass.record(first) : StepFaceRecord();
        for (int f = 1; f <= pass.faceCount; ++f) {
            StepFaceRecord& r = pass.records[static_cast<std::size_t>(f - 1)];
            if (sets.root(f) != root || (r.surfaceKind != StepSurfaceKind::Cylinder &&
                                         r.surfaceKind != StepSurfaceKind::Sphere &&
                                         r.surfaceKind != StepSurfaceKind::Torus))
                continue;
            r.carrierKind = CarrierKind::Fillet;
            r.carrierGroupId = root;
            // A face with its own measurement keeps it; the sphere, which measureGroup does not
            // see, takes the width of the lowest measured face.
            if (widthsAgree && (!r.carrierMeasured || r.widthSamples.empty())) {
                r.carrierWidth = source.carrierWidth;
                r.widthPointA = source.widthPointA;
                r.widthPointB = source.widthPointB;
                r.widthSamples = source.widthSamples;
                r.carrierMeasured = true;
            }
        }
    }
}

} // namespace

void classifyCarrierFaces(const TopTools_IndexedMapOfShape& faceMap,
                          const TopTools_IndexedMapOfShape& edgeMap, const EdgeFaceLists& edgeFaces,
                          std::vector<StepFaceRecord>& records)
{
    const int n = faceMap.Extent();
    // Too few records means the input does not fit the face map; the records are then left as they
    // are, without a reset.
    if (n == 0 || records.size() < static_cast<std::size_t>(n))
        return;
    for (StepFaceRecord& r : records)
        resetCarrierFields(r);
    CarrierPass pass{faceMap, edgeMap, edgeFaces, records, n};

    std::vector<int32_t> kind(static_cast<std::size_t>(n) + 1, CarrierKind::None);
    for (int i = 1; i <= n; ++i)
        kind[static_cast<std::size_t>(i)] = carrierKindOf(pass.record(i).surfaceKind);
    SmallestRootSets sets(static_cast<std::size_t>(n) + 1);
    for (int e = 1; e < static_cast<int>(edgeFaces.size()) && e <= edgeMap.Extent(); ++e) {
        const std::vector<int32_t>& owners = edgeFaces[static_cast<std::size_t>(e)];
        if (owners.size() != 2)
            continue;
        const int a = owners[0];
        const int b = owners[1];
        if (!pass.validFace(a) || !pass.validFace(b))
            continue;
        const int32_t ka = kind[static_cast<std::size_t>(a)];
        // Pieces of one surface belong together: the two halves of a cylinder, faces 4 and 9,
        // become group 4. Faces on different surfaces stay apart even when they have the same
        // kind.
        if (ka == CarrierKind::None || ka != kind[static_cast<std::size_t>(b)] ||
            pass.record(a).isInternal != pass.record(b).isInternal ||
            !isSameSurface(pass.record(a), pass.record(b)))
            continue;
        sets.joinUnderLowest(a, b);
    }

    std::map<int, std::vector<int>> groups;
    for (int i = 1; i <= n; ++i)
        if (kind[static_cast<std::size_t>(i)] != CarrierKind::None)
            groups[sets.root(i)].push_back(i);
    std::vector<char> inGroup(static_cast<std::size_t>(n) + 1, 0);
    for (const auto& [root, members] : groups) {
        for (int f : members) {
            StepFaceRecord& r = records[static_cast<std::size_t>(f - 1)];
            // Written before measuring, so faces of a rejected group still carry a kind and an id,
            // with carrierMeasured false.
            r.carrierKind = kind[static_cast<std::size_t>(root)];
            r.carrierGroupId = root;
            inGroup[static_cast<std::size_t>(f)] = 1;
        }
        std::vector<CarrierBoundaryEdge> boundary;
        const bool clean = collectBoundaryEdges(pass, members, inGroup, boundary);
        if (clean && !boundary.empty()) {
            std::vector<CarrierBoundaryRun> runs = chainRuns(pass, boundary);
            sortRuns(runs);
            measureGroup(pass, members, pass.record(root).surfaceKind,
                         kind[static_cast<std::size_t>(root)], runs);
        }
        // The flags are cleared per group; left set, they would make the next group take these
        // faces for its own.
        for (int f : members)
            inGroup[static_cast<std::size_t>(f)] = 0;
    }

    // Corners come last, as joinThroughCorners compares widths that the loop above has measured.
    std::vector<SphericalCorner> corners;
    for (int s = 1; s <= n; ++s) {
        if (pass.record(s).surfaceKind != StepSurfaceKind::Sphere)
            continue;
        std::set<int> neighbours;
        if (isSphericalCorner(pass, s, neighbours))
            corners.push_back({s, std::vector<int>(neighbours.begin(), neighbours.end())});
    }
    if (!corners.empty())
        joinThroughCorners(pass, sets, corners);
}

} // namespace StepFaceSelection
