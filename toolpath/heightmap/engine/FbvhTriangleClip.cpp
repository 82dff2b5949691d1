// The machining outline of a mesh tree: its triangles projected onto the XY
// plane of the current coordinate system, united, the outline of largest
// area kept and offset by the containment rule.
#include "toolpath/heightmap/engine/Fbvh.h"

#include "geometry/ClipperHelper.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/heightmap/engine/SceneFrame.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <functional>

namespace fbvh {

namespace {

// Shoelace sum with the last point wrapped to the first: positive for a counterclockwise ring,
// negative for a clockwise one. (0,0), (4,0), (0,3) sums to 12 and gives 6; the reverse order
// gives -6.
double signedRingArea(const std::vector<glm::dvec2>& ring)
{
    if (ring.size() < 3)
        return 0.0;
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const glm::dvec2& a = ring[i];
        const glm::dvec2& b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5;
}

// The lower-left corner of a ring's box: the tie-break between outlines of
// equal area, since the union's result order is not fixed.
glm::dvec2 ringCorner(const std::vector<glm::dvec2>& ring)
{
    // Needs a ring with at least one point. The caller asks only for rings whose area exceeds
    // 1e-30, which have three or more.
    glm::dvec2 low = ring.front();
    for (const glm::dvec2& p : ring)
        low = glm::min(low, p);
    return low;
}

// Lower y wins, and x decides only between equal y: (5,1) comes before (0,2).
bool cornerBefore(const glm::dvec2& a, const glm::dvec2& b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

} // namespace

std::vector<glm::polygon> FBVH::getTrianglesClipper(Scene* target, Mesh* mesh,
                                                    bool transformToCoordinate)
{
    const glm::mat4 toFrame = worldToCoordinate(target ? target : scene);
    std::vector<glm::dvec2> corners;
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(Mesh*)> visit = [&](Mesh* node) {
        if (!node)
            return;
        // Only model nodes give triangles, but the children of any node are visited, so models
        // below other kinds are still found.
        if (node->kind == MeshType::Model && node->geometry) {
            const glm::mat4 m =
                transformToCoordinate ? toFrame * node->worldMatrix : glm::mat4(1.0f);
            const std::vector<glm::vec3> list = node->geometry->getTriangleList();
            // Drops an incomplete last triangle, 8 vertices giving 6. Otherwise the corners of the
            // next mesh would shift and be grouped into wrong triples.
            const std::size_t whole = list.size() - list.size() % 3;
            for (std::size_t i = 0; i < whole; ++i) {
                const glm::vec4 p =
                    transformToCoordinate ? m * glm::vec4(list[i], 1.0f) : glm::vec4(list[i], 1.0f);
                corners.emplace_back(double(p.x), double(p.y));
            }
        }
        for (Mesh* child : node->children)
            visit(child);
    };
    visit(mesh);

    std::vector<std::vector<glm::dvec2>> rings;
    rings.reserve(corners.size() / 3);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        rings.push_back({corners[i], corners[i + 1], corners[i + 2]});
    if (rings.empty())
        return {};
    const Utility::RingList united = Utility::ClipperHelper().unionMeshes(rings, int(rings.size()));

    // Points into united, which therefore has to live until the outline has been copied into
    // pairs.
    const std::vector<glm::dvec2>* chosen = nullptr;
    // The tiny positive start value rules out empty and clockwise rings, whose area is zero or
    // negative.
    double best = 1e-30;
    for (const auto& ring : united) {
        const double area = signedRingArea(ring);
        if (area > best ||
            (chosen && area == best && cornerBefore(ringCorner(ring), ringCorner(*chosen)))) {
            chosen = &ring;
            best = area;
        }
    }
    if (!chosen)
        return {};

    // With boundOffset 1 and toolDiameter 6, mode 0 gives -2, mode 1 gives 4 and mode 2 gives 1.
    // Any other mode returns no outline.
    float distance = 0.0f;
    switch (toolContainment) {
    case 0:
        distance = boundOffset - 0.5f * toolDiameter;
        break;
    case 1:
        distance = boundOffset + 0.5f * toolDiameter;
        break;
    case 2:
        distance = boundOffset;
        break;
    default:
        return {};
    }
    // The polygon is built from edges, each as a start and an end point: a ring A, B, C becomes A
    // B, B C, C A, with the modulo supplying the closing edge.
    std::vector<glm::dvec2> pairs;
    pairs.reserve(chosen->size() * 2);
    for (std::size_t i = 0; i < chosen->size(); ++i) {
        pairs.push_back((*chosen)[i]);
        pairs.push_back((*chosen)[(i + 1) % chosen->size()]);
    }
    const std::vector<glm::polygon> outline{glm::polygon(pairs)};
    PathHelper helper;
    return helper.offsetPolygonClipper(outline, 0.0, double(distance), 0.0, true,
                                       PathOrders::KeepOrder, 1);
}

} // namespace fbvh
