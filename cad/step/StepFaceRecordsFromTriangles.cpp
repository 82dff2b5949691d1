// Face records from a face mesh's triangles: the checks of the triangles
// and their ids, one group per face id, the plane, cylinder, cone, sphere and
// torus fits of each group, and the neighbours that share an exact edge.

#include "cad/step/StepFaceMeshRecords.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/StepSurfaceFits.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace StepFaceSelection {

namespace {

// Two ends of a triangle edge, the lexicographically smaller first; keys
// compare exactly, so faces meet only where their vertices are bit-equal.
struct StepFaceEdgeKey
{
    std::array<float, 6> ends;
    bool operator<(const StepFaceEdgeKey& other) const { return ends < other.ends; }
};

// Triangles on both sides of an edge usually run along it in opposite directions. Sorting the ends
// gives both the same key.
StepFaceEdgeKey edgeKey(const glm::vec3& a, const glm::vec3& b)
{
    const auto ta = std::make_tuple(a.x, a.y, a.z);
    const auto tb = std::make_tuple(b.x, b.y, b.z);
    const glm::vec3& first = tb < ta ? b : a;
    const glm::vec3& second = tb < ta ? a : b;
    return {{first.x, first.y, first.z, second.x, second.y, second.z}};
}

bool finite(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The id of one corner, or 0 when it is no whole number in [1, corners].
int32_t cornerFaceId(float value, std::size_t corners)
{
    // A face needs at least one triangle, so an id above the corner count cannot belong to a
    // gapless numbering.
    const double id = value;
    if (!std::isfinite(id) || id != std::floor(id) || id < 1.0 || id > static_cast<double>(corners))
        return 0;
    return static_cast<int32_t>(id);
}

// Both maps are ordered: groups come in ascending id with the largest last, and each edge lists
// the ids of the faces that touch it once.
struct GroupedTriangles
{
    std::map<int32_t, StepFaceGroupAccumulator> groups;
    std::map<StepFaceEdgeKey, std::set<int32_t>> edges;
};

// Checks and sums in one pass, so after a false return `out` may be half filled and must not be
// used.
bool groupTriangles(const StepFaceTriangles& in, GroupedTriangles& out)
{
    const std::size_t vertices = in.positions.size();
    if (vertices == 0 || in.faceIds.empty() || in.faceIds.size() != vertices)
        return false;
    const std::size_t corners = in.indices.empty() ? vertices : in.indices.size();
    if (corners == 0 || corners % 3 != 0)
        return false;
    for (std::size_t t = 0; t < corners / 3; ++t) {
        uint32_t v[3];
        int32_t ids[3];
        for (int c = 0; c < 3; ++c) {
            const std::size_t corner = 3 * t + static_cast<std::size_t>(c);
            // Without an index list the corner number is the vertex number. The range check has to
            // come before the index is used to read ids and positions.
            v[c] = in.indices.empty() ? static_cast<uint32_t>(corner) : in.indices[corner];
            if (v[c] >= vertices)
                return false;
            ids[c] = cornerFaceId(in.faceIds[v[c]], corners);
            if (ids[c] == 0)
                return false;
        }
        if (ids[1] != ids[0] || ids[2] != ids[0])
            return false;
        const glm::vec3 p[3] = {in.positions[v[0]], in.positions[v[1]], in.positions[v[2]]};
        if (!finite(p[0]) || !finite(p[1]) || !finite(p[2]))
            return false;
        const glm::dvec3 d0(p[0]), d1(p[1]), d2(p[2]);
        const glm::dvec3 n = glm::cross(d1 - d0, d2 - d0);
        const double length = glm::length(n);
        // Degenerate slivers add nothing, not even edges.
        if (length <= 1e-15)
            continue;
        // The group is created only here, so an id that has nothing but slivers gets none and
        // leaves a gap that the caller's check of the ids notices.
        StepFaceGroupAccumulator& g = out.groups[ids[0]];
        g.vertexIds.insert({v[0], v[1], v[2]});
        g.triangles.push_back({v[0], v[1], v[2]});
        g.area += length / 2.0;
        // The area, length / 2, times the triangle's centre, a third of the corner sum.
        // startRecord divides by the total area.
        g.centroidSum += length / 6.0 * (d0 + d1 + d2);
        g.normalSum += n;
        const glm::dvec3 unit = n / length;
        // Weighted by twice the area, as the axis test in fitStepFaceGroupCylinder expects.
        g.normalScatter += length * glm::outerProduct(unit, unit);
        out.edges[edgeKey(p[0], p[1])].insert(ids[0]);
        out.edges[edgeKey(p[1], p[2])].insert(ids[0]);
        out.edges[edgeKey(p[2], p[0])].insert(ids[0]);
    }
    return true;
}

StepFaceRecord startRecord(int32_t id, const StepFaceGroupAccumulator& g)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = StepSurfaceKind::Other;
    r.area = g.area;
    // The area is above 0, since a group exists only once a triangle with area has been added.
    r.centroid = glm::vec3(g.centroidSum / g.area);
    return r;
}

// One record per group, the kinds found by fitting the group alone.
StepFaceRecord fitGroup(int32_t id, const std::vector<glm::vec3>& positions,
                        const StepFaceGroupAccumulator& g)
{
    // Tries the plane first, then the cylinder, and uses the cylinder's deviation to decide
    // whether cones, spheres and tori go before it. A group that nothing fits stays Other.
    StepFaceRecord record = startRecord(id, g);
    const std::vector<glm::dvec3> vertices = groupVertexPositions(positions, g);
    glm::dvec3 mean(0.0);
    for (const glm::dvec3& p : vertices)
        mean += p;
    mean /= static_cast<double>(vertices.size());
    std::vector<glm::dvec3> points;
    points.reserve(vertices.size());
    glm::dmat3 scatter(0.0);
    for (const glm::dvec3& p : vertices) {
        // The fits work on offsets from the mean, which keeps the numbers small for a face far
        // from the origin. Centres found this way are relative to the mean.
        points.push_back(p - mean);
        scatter += glm::outerProduct(points.back(), points.back());
    }

    glm::dvec3 normal;
    if (!smallestEigenvector(scatter, normal))
        return record;
    // An eigenvector has no preferred sign; the winding of the triangles decides which way it
    // points.
    if (glm::dot(normal, g.normalSum) < 0.0)
        normal = -normal;
    record.axis = glm::vec3(normal);
    double planeDeviation = 0.0;
    double spread = 0.0;
    for (const glm::dvec3& p : points) {
        planeDeviation = std::max(planeDeviation, std::abs(glm::dot(p, normal)));
        spread = std::max(spread, glm::length(p));
    }
    // 1 - k measures how much the triangle normals disagree.
    const double disagreement = 1.0 - glm::length(g.normalSum) / (2.0 * g.area);
    // The disagreement is 0 when all normals are parallel and 0.5 for a hemisphere. Parallel
    // facets at different heights pass that test, so the distance from the plane is checked as
    // well.
    if (disagreement <= 1e-9 && planeDeviation <= 1e-4) {
        record.surfaceKind = StepSurfaceKind::Plane;
        return record;
    }
    if (spread <= 1e-8)
        return record;

    const std::optional<CylinderFitResult> cylinder =
        fitStepFaceGroupCylinder(points, g.normalScatter, g.area);
    if (!cylinder)
        return record;
    const double cylinderDeviation = cylinder->maxDeviation;
    // A nearly flat group is a plane unless a cylinder is at least ten times closer. With spread
    // 100 the plane may be off by 0.02; if it is off by 0.01 and the cylinder by 0.0005, the group
    // goes on as curved.
    if (disagreement <= 2e-6 && planeDeviation <= std::max(0.0002 * spread, 1e-4) &&
        (disagreement < 1e-9 || cylinderDeviation > 0.1 * planeDeviation)) {
        record.surfaceKind = StepSurfaceKind::Plane;
        return record;
    }
    auto coneFromNormals = [&](StepFaceRecord& target) {
        return fitConeFromNormals(target, g.area, g.normalSum, g.normalScatter, points, mean,
                                  nullptr, spread);
    };
    // A cylinder that misses a point by more than 0.001 is doubtful, so a cone drawn from the
    // normals gets the first chance.
    if (cylinderDeviation > 0.001 && coneFromNormals(record))
        return record;
    // A copy, because the cylinder may still win below and should then start from an unchanged
    // record. Of the results here only a cone goes ahead of it; others wait until the cylinder is
    // refused.
    StepFaceRecord fallback = record;
    if (cylinderDeviation > 0.001) {
        fitConeSphereOrTorus(fallback, points, mean);
        if (fallback.surfaceKind == StepSurfaceKind::Cone)
            return fallback;
    }
    const double count = static_cast<double>(points.size());
    // Wider limits than the 0.001 above, growing with the face: with spread 10 the worst point may
    // be off by 0.01 and the root mean square by 0.005.
    if (cylinder->radius > 0.001 && !points.empty() && std::isfinite(cylinderDeviation) &&
        std::isfinite(cylinder->meanSquaredDeviation * count) &&
        cylinderDeviation <= std::max(0.001 * spread, 0.002) &&
        std::sqrt(cylinder->meanSquaredDeviation) <= std::max(0.0005 * spread, 0.002)) {
        record.surfaceKind = StepSurfaceKind::Cylinder;
        record.axis = glm::vec3(cylinder->axis);
        // The centre was fitted relative to the mean and goes back to model coordinates here.
        record.origin = glm::vec3(cylinder->center + mean);
        record.radius = cylinder->radius;
        return record;
    }
    if (cylinderDeviation > 0.001)
        return fallback;
    // Reached when the cylinder is within 0.001 but was refused, for instance for a radius of
    // 0.001 or less. The other fits have not run yet in that case.
    if (!coneFromNormals(record))
        fitConeSphereOrTorus(record, points, mean);
    return record;
}

} // namespace

// Each vertex index appears once, but two indices at the same place give two equal points.
std::vector<glm::dvec3> groupVertexPositions(const std::vector<glm::vec3>& positions,
                                             const StepFaceGroupAccumulator& group)
{
    std::vector<glm::dvec3> out;
    out.reserve(group.vertexIds.size());
    for (uint32_t v : group.vertexIds)
        out.push_back(glm::dvec3(positions[v]));
    return out;
}

bool buildStepFaceRecordsFromTriangles(const StepFaceTriangles& triangles,
                                       std::vector<StepFaceRecord>& records,
                                       std::vector<std::vector<int32_t>>& neighbours)
{
    // Everything is built in locals and moved to the outputs at the very end, so that an early
    // return leaves them alone.
    GroupedTriangles grouped;
    if (!groupTriangles(triangles, grouped) || grouped.groups.empty())
        return false;
    const int32_t count = static_cast<int32_t>(grouped.groups.size());
    // The keys are distinct and at least 1, so the largest equals their count only for 1..N. Ids
    // 1, 2 and 4 give a count of 3 and a largest id of 4, and are refused.
    if (grouped.groups.rbegin()->first != count)
        return false;
    if (triangles.stepFaceCount > 0 && triangles.stepFaceCount != count)
        return false;

    std::vector<StepFaceGroupAccumulator> groups;
    std::vector<StepFaceRecord> built;
    groups.reserve(static_cast<std::size_t>(count));
    built.reserve(static_cast<std::size_t>(count));
    for (auto& entry : grouped.groups) {
        // Fit first, then move: fitGroup still reads the group. The ascending order puts the face
        // with id k at index k - 1.
        built.push_back(fitGroup(entry.first, triangles.positions, entry.second));
        groups.push_back(std::move(entry.second));
    }

    // Every pair of faces on an edge is entered from both sides, also where more than two meet.
    // The sets drop repeats from further shared edges and keep the lists ascending.
    std::vector<std::set<int32_t>> sets(static_cast<std::size_t>(count));
    for (const auto& edge : grouped.edges)
        for (int32_t a : edge.second)
            for (int32_t b : edge.second)
                if (a != b)
                    sets[static_cast<std::size_t>(a - 1)].insert(b);
    std::vector<std::vector<int32_t>> lists;
    lists.reserve(sets.size());
    for (const std::set<int32_t>& s : sets)
        lists.emplace_back(s.begin(), s.end());

    // Needs the complete lists and all first fits, since a face is judged by neighbours with
    // higher ids too.
    refineStepFaceRecordsWithNeighbours(triangles.positions, groups, lists, built);
    records = std::move(built);
    neighbours = std::move(lists);
    return true;
}

} // namespace StepFaceSelection
