// Convex hull of points through qhull's reentrant C++ interface.
#include "geometry/GeometryHelper.h"

#include <libqhullcpp/Qhull.h>
#include <libqhullcpp/QhullError.h>
#include <libqhullcpp/QhullFacetList.h>
#include <libqhullcpp/QhullVertexSet.h>

#include <glm/common.hpp>

#include <stdexcept>
#include <unordered_map>

namespace Utility::GeometryHelper {

namespace {

TriangleMesh hullOf(const std::vector<glm::vec3>& points)
{
    // Declared before `qhull` so that it outlives it: qhull works on this buffer through a
    // pointer. Three doubles per point in input order make a qhull point id the index into
    // `points`.
    std::vector<double> coordinates;
    coordinates.reserve(points.size() * 3);
    for (const glm::vec3& p : points)
        coordinates.insert(coordinates.end(), {p.x, p.y, p.z});

    orgQhull::Qhull qhull;
    // "Qt" asks qhull for triangulated output, so facets with more than three corners are split.
    qhull.runQhull("Brenwick convex hull", 3, static_cast<int>(points.size()), coordinates.data(),
                   "Qt");

    TriangleMesh hull;
    std::unordered_map<int, unsigned> outputIndex; // qhull point index -> hull vertex
    for (const orgQhull::QhullVertex& vertex : qhull.vertexList()) {
        const orgQhull::QhullPoint point = vertex.point();
        const int id = point.id();
        if (outputIndex.count(id) != 0)
            continue;
        // The size is read before the vertex is appended, so it is that vertex's index. Interior
        // points never get one: a cube's 8 corners plus its centre give 8 vertices.
        outputIndex.emplace(id, static_cast<unsigned>(hull.vertices.size()));
        const double* c = point.coordinates();
        hull.vertices.emplace_back(static_cast<float>(c[0]), static_cast<float>(c[1]),
                                   static_cast<float>(c[2]));
    }

    for (const orgQhull::QhullFacet& facet : qhull.facetList()) {
        if (!facet.isGood())
            continue;
        std::vector<unsigned> corners;
        for (const orgQhull::QhullVertex& vertex : facet.vertices()) {
            const auto found = outputIndex.find(vertex.point().id());
            if (found != outputIndex.end())
                corners.push_back(found->second);
        }
        // Four corners would give (0, 1, 2) and (0, 2, 3); fewer than three give nothing. Writing
        // i + 1 < size avoids unsigned wraparound on an empty list.
        for (size_t i = 1; i + 1 < corners.size(); ++i) // a fan; one triangle for three corners
            hull.triangles.emplace_back(corners[0], corners[i], corners[i + 1]);
    }
    return hull;
}

} // namespace

TriangleMesh ComputeConvexHull(const std::vector<glm::vec3>& points)
{
    // Fewer than four points cannot enclose a volume, so the mesh is empty and qhull is not run.
    if (points.size() < 4)
        return {};
    try {
        return hullOf(points);
    } catch (const orgQhull::QhullError& error) {
        // Callers need not know qhull's types. Flat input, such as four coplanar points, ends up
        // here.
        throw std::runtime_error(error.what());
    }
}

std::array<glm::vec3, 2> ComputeConvexHullAABB(const std::vector<glm::vec3>& points)
{
    const TriangleMesh hull = ComputeConvexHull(points);
    // Fewer than four points give two zero vectors, not the extent of those points; a qhull
    // failure throws instead.
    if (hull.vertices.empty())
        return {glm::vec3(0.0f), glm::vec3(0.0f)};
    // Starting from a real vertex keeps the origin out of the box when the hull lies away from it.
    glm::vec3 lo = hull.vertices.front(), hi = hull.vertices.front();
    for (const glm::vec3& v : hull.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {lo, hi};
}

} // namespace Utility::GeometryHelper
