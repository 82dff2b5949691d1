/*
 * Finds the vertical bores that close all the way round and gives their walls a common id, radius,
 * depth and floor flag. assignClosedHoles picks candidates with isHoleWall, joins pairs that pass
 * sameBore into groups, and keeps a group when its angular spans add up to nearly a full turn or
 * seamsClose finds its seams paired. hasAdjacentFloorAtHeight then looks for a floor at the lowest
 * wall height. Faces with a blend role are refused as walls, so assignBlendRoles has to run first
 * for its roles to count.
 */
#include "cad/step/StepFaceBuildPhases.h"
#include "geometry/MathConstants.h"

#include "cad/step/StepFaceSelection.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace StepFaceSelection {

namespace {

// A vertical bore wall: an inside cylinder, or a cone under 1 degree, with
// an axis within 1 degree of vertical.
bool isHoleWall(const StepFaceRecord& r)
{
    const bool cylinder = r.surfaceKind == StepSurfaceKind::Cylinder;
    // The half angle is held in radians: 0.01 is about 0.57 degrees and passes, 0.02 is about 1.15
    // and does not.
    const bool steepCone =
        r.surfaceKind == StepSurfaceKind::Cone && std::abs(r.semiAngle * Math::kDegPerRad) < 1.0;
    if (!(cylinder || steepCone) || !r.isInternal || r.blendRole != StepFaceBlendRole::None)
        return false;
    // The negated comparisons also turn away NaN, which a plain "less than" test would let
    // through.
    if (!(r.radius > 0.01) || !(r.wallHeight > 0.01))
        return false;
    const float length = glm::length(r.axis);
    if (!(length >= 1e-6f) || !(length <= 1e6f))
        return false;
    // The limit is the cosine of 1 degree. The absolute value accepts an axis pointing up or down.
    return std::abs(r.axis.z) / length >= 0.9998476951563913f;
}

// Searches the list of every edge until one holds both faces, so its cost grows with the whole
// model; sameBore calls it last, after the cheap comparisons.
bool shareAnEdge(const EdgeFaceLists& edgeFaces, int32_t a, int32_t b)
{
    return std::any_of(edgeFaces.begin(), edgeFaces.end(), [&](const std::vector<int32_t>& l) {
        return std::find(l.begin(), l.end(), a) != l.end() &&
               std::find(l.begin(), l.end(), b) != l.end();
    });
}

// Two walls of one bore: the same axis line and radius, and the same z
// range or z ranges that meet at a shared edge.
bool sameBore(const StepFaceRecord& a, const StepFaceRecord& b, const EdgeFaceLists& edgeFaces)
{
    const float la = glm::length(a.axis);
    const float lb = glm::length(b.axis);
    // Both lengths are nonzero because the caller has passed both records through isHoleWall. The
    // limit is the cosine of about 15 degrees.
    if (!(std::abs(glm::dot(a.axis, b.axis)) / (la * lb) > 0.9659f))
        return false;
    // With near vertical axes, the distance between the origins in x and y stands for the distance
    // between the axis lines; their z may differ freely.
    if (std::hypot(double(a.origin.x) - b.origin.x, double(a.origin.y) - b.origin.y) > 0.1)
        return false;
    if (std::abs(a.radius - b.radius) > 0.1)
        return false;
    if (std::abs(a.wallZMin - b.wallZMin) <= 0.1 && std::abs(a.wallZMax - b.wallZMax) <= 0.1)
        return true;
    const bool finite = std::isfinite(a.wallZMin) && std::isfinite(a.wallZMax) &&
                        std::isfinite(b.wallZMin) && std::isfinite(b.wallZMax);
    // The highest bottom minus the lowest top is the gap between the ranges. Walls at 0 to 5 and 5
    // to 10 give 0 and pass, 0 to 5 and 7 to 10 give 2 and fail, and overlapping ranges give a
    // negative gap.
    return finite && a.wallZMin <= a.wallZMax && b.wallZMin <= b.wallZMax &&
           std::max(a.wallZMin, b.wallZMin) - std::min(a.wallZMax, b.wallZMax) <= 0.1 &&
           a.faceIndex != b.faceIndex && a.faceIndex >= 1 && b.faceIndex >= 1 &&
           shareAnEdge(edgeFaces, a.faceIndex, b.faceIndex);
}

// A near vertical edge of one wall, reduced to the centre of its bounding box in x and y and its z
// range. An edgeIndex of 0 means the edge is not in the edge map, so it can be matched by position
// only.
struct VerticalEdgeSample
{
    int32_t faceIndex = 0;
    int32_t edgeIndex = 0;
    double centerX = 0.0;
    double centerY = 0.0;
    double zLow = 0.0;
    double zHigh = 0.0;
};

// Whether the walls of a group that do not go round in full close up
// along vertical seams that each pair with a seam of another wall.
bool seamsClose(const std::vector<int32_t>& group, const std::vector<StepFaceRecord>& faces,
                const TopTools_IndexedMapOfShape& faceMap,
                const TopTools_IndexedMapOfShape& edgeMap)
{
    std::vector<VerticalEdgeSample> samples;
    for (int32_t f : group) {
        if (f > faceMap.Extent())
            continue;
        const StepFaceRecord& r = faces[static_cast<std::size_t>(f - 1)];
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(faceMap(f), TopAbs_EDGE, edges);
        for (int k = 1; k <= edges.Extent(); ++k) {
            Bnd_Box box;
            BRepBndLib::Add(edges(k), box, true);
            if (box.IsVoid())
                continue;
            double xmin, ymin, zmin, xmax, ymax, zmax;
            box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
            // A seam must be at least half as high as the wall and almost a point seen from above.
            // For radius 5 and height 10 that means a z extent of 5 or more and a footprint
            // diagonal of at most 0.2, which drops the arcs at the rims.
            if (zmax - zmin < std::max(0.5 * r.wallHeight, 0.05) ||
                std::hypot(xmin - xmax, ymin - ymax) > std::max(0.02 * r.radius, 0.2))
                continue;
            samples.push_back({f, std::max(edgeMap.FindIndex(edges(k)), 0), (xmin + xmax) / 2.0,
                               (ymin + ymax) / 2.0, zmin, zmax});
        }
    }
    // Each wall needs two seams on average, so two half cylinders must bring at least four
    // samples.
    if (samples.size() < 2 * group.size())
        return false;
    for (const VerticalEdgeSample& s : samples) {
        const bool partnered =
            std::any_of(samples.begin(), samples.end(), [&](const VerticalEdgeSample& o) {
                // A seam of the same face proves nothing about closing against another wall.
                if (o.faceIndex == s.faceIndex)
                    return false;
                if (s.edgeIndex > 0 && o.edgeIndex == s.edgeIndex)
                    return true;
                // Walls that meet without sharing an edge still pair up when their separate edges
                // coincide within 0.1.
                return std::abs(o.centerX - s.centerX) <= 0.1 &&
                       std::abs(o.centerY - s.centerY) <= 0.1 && std::abs(o.zLow - s.zLow) <= 0.1 &&
                       std::abs(o.zHigh - s.zHigh) <= 0.1;
            });
        if (!partnered)
            return false;
    }
    return true;
}

// Follows the parents to the root, then points every entry on the way straight at it to shorten
// later searches. With parents {0, 0, 1}, a call for 2 returns 0 and leaves {0, 0, 0}.
int32_t findRoot(std::vector<int32_t>& parent, int32_t i)
{
    int32_t root = i;
    while (parent[static_cast<std::size_t>(root)] != root)
        root = parent[static_cast<std::size_t>(root)];
    while (parent[static_cast<std::size_t>(i)] != root) {
        const int32_t next = parent[static_cast<std::size_t>(i)];
        parent[static_cast<std::size_t>(i)] = root;
        i = next;
    }
    return root;
}

} // namespace

void assignClosedHoles(const TopTools_IndexedMapOfShape& faceMap,
                       const TopTools_IndexedMapOfShape& edgeMap, const EdgeFaceLists& edgeFaces,
                       const std::vector<std::vector<int32_t>>& faceNeighbours,
                       std::vector<StepFaceRecord>& faces)
{
    const auto count = static_cast<int32_t>(faces.size());
    // Every record is cleared first, so a face that no longer belongs to a hole keeps no old
    // values.
    for (StepFaceRecord& r : faces) {
        r.inClosedHole = r.closedHoleHasFloor = false;
        r.closedHoleId = -1;
        r.closedHoleRadius = r.closedHoleDepth = 0.0;
    }
    std::vector<int32_t> candidates;
    for (const StepFaceRecord& r : faces)
        if (isHoleWall(r))
            candidates.push_back(r.faceIndex);

    const auto valid = [&](int32_t f) { return f >= 1 && f <= count; };
    const auto record = [&](int32_t f) -> const StepFaceRecord& {
        return faces[static_cast<std::size_t>(f - 1)];
    };
    // The entries are positions in candidates, not face indices, and each starts as its own group.
    std::vector<int32_t> parent(candidates.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            const int32_t a = candidates[i];
            const int32_t b = candidates[j];
            // A candidate is named by its stored faceIndex but read by position, so the record
            // found there is checked again.
            if (!valid(a) || !valid(b) || !isHoleWall(record(a)) || !isHoleWall(record(b)) ||
                !sameBore(record(a), record(b), edgeFaces))
                continue;
            const int32_t ri = findRoot(parent, static_cast<int32_t>(i));
            const int32_t rj = findRoot(parent, static_cast<int32_t>(j));
            // Joining is transitive: when A matches B and B matches C, all three form one group
            // even if A and C do not match directly.
            if (ri != rj)
                parent[static_cast<std::size_t>(rj)] = ri;
        }

    // Groups appear in the order of their first candidate, which later sets the order of the hole
    // ids.
    std::vector<int32_t> roots;
    std::vector<std::vector<int32_t>> groups;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const int32_t root = findRoot(parent, static_cast<int32_t>(i));
        const auto it = std::find(roots.begin(), roots.end(), root);
        if (it == roots.end()) {
            roots.push_back(root);
            groups.push_back({candidates[i]});
        } else {
            groups[static_cast<std::size_t>(it - roots.begin())].push_back(candidates[i]);
        }
    }

    int32_t holeId = 1;
    for (std::vector<int32_t>& group : groups) {
        std::sort(group.begin(), group.end());
        // Removing duplicates keeps a repeated face index from adding its span and radius twice.
        group.erase(std::unique(group.begin(), group.end()), group.end());
        std::vector<int32_t> members;
        for (int32_t f : group)
            if (valid(f))
                members.push_back(f);
        bool closed = false;
        // A lone wall has no other wall to pair seams with, so its own span must come within 0.05
        // rad of a full turn.
        if (group.size() == 1) {
            closed = !members.empty() && isHoleWall(record(members[0])) &&
                     record(members[0]).angularSpan >= 6.233185307179586;
        } else {
            double span = 0.0;
            for (int32_t f : members)
                span += std::max(record(f).angularSpan, 0.0);
            // Several walls may fall 0.1 rad short in total. Two halves add up to 6.283 and pass
            // at once; two quarters reach only 3.142, so the seams decide.
            closed = std::min(span, Math::kTwoPi) >= 6.183185307179587 ||
                     seamsClose(members, faces, faceMap, edgeMap);
        }
        // seamsClose returns true for an empty list, so the members are tested here too, before
        // the mean divides by their number.
        if (!closed || members.empty())
            continue;
        double zLowest = std::numeric_limits<double>::max();
        double zHighest = std::numeric_limits<double>::lowest();
        double radiusSum = 0.0;
        for (int32_t f : members) {
            zLowest = std::min(zLowest, record(f).wallZMin);
            zHighest = std::max(zHighest, record(f).wallZMax);
            radiusSum += record(f).radius;
        }
        const bool floor = hasAdjacentFloorAtHeight(group, faces, faceNeighbours, zLowest);
        const double radius = radiusSum / static_cast<double>(members.size());
        // The depth spans all walls of the group: 0 to 5 and 5 to 10 give 10.
        const double depth = std::abs(zHighest - zLowest);
        for (int32_t f : members) {
            StepFaceRecord& r = faces[static_cast<std::size_t>(f - 1)];
            r.inClosedHole = true;
            r.closedHoleHasFloor = floor;
            r.closedHoleId = holeId;
            r.closedHoleRadius = radius;
            r.closedHoleDepth = depth;
        }
        // Only closed groups use up a number, so the ids run without gaps.
        ++holeId;
    }
}

} // namespace StepFaceSelection
