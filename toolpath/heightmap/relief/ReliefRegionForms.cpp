/*
 * Converts outlines between plain rings and edge-pair polygons, and unites loose triangles into
 * outlines. Edge starts are rounded to float, so outlines compared through them share one
 * precision.
 */
#include "toolpath/heightmap/relief/ReliefRegionForms.h"

namespace relief {

glm::polygon edgePairPolygon(const std::vector<glm::dvec2>& ring)
{
    std::vector<glm::dvec2> pairs;
    pairs.reserve(2 * ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // The modulo closes the ring; an empty ring never reaches it and gives an empty polygon.
        pairs.push_back(ring[i]);
        pairs.push_back(ring[(i + 1) % ring.size()]);
    }
    return glm::polygon(pairs);
}

std::vector<glm::dvec2> edgeStarts(const glm::polygon& polygon)
{
    std::vector<glm::dvec2> starts;
    starts.reserve(polygon.points.size() / 2 + 1);
    for (std::size_t i = 0; i < polygon.points.size(); i += 2)
        starts.emplace_back(double(float(polygon.points[i].x)), double(float(polygon.points[i].y)));
    return starts;
}

Utility::RingList unitedTriangles(const std::vector<glm::dvec2>& corners)
{
    Utility::RingList triangles;
    // Leftover corners are ignored: seven corners make two triangles.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        triangles.push_back({corners[i], corners[i + 1], corners[i + 2]});
    const Utility::ClipperHelper helper;
    const Utility::RingList united = helper.unionMeshes(triangles, int(triangles.size()));
    return helper.unionMeshes2(united, int(united.size()));
}

} // namespace relief
