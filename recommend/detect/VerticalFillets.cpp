// Rounded vertical corners: slices at the heights of vertical faces and
// the arcs of their outlines that turn with or against the winding.
#include "recommend/detect/RoundCornerDetector.h"

#include "recommend/detect/ArcFinder.h"
#include "recommend/detect/VerticalFaceHeights.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "toolpath/slicing/MeshSlicer.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace detect {

void insertHeight(std::vector<float>& heights, float height)
{
    // A NaN would break the ascending order that the binary search depends on.
    if (!std::isfinite(height))
        return;
    // As the heights ascend, only the first one not below the new height and the one before it can
    // be close enough. With 1 and 2 present, 1.05 is dropped for lying 0.05 above 1, while 1.5
    // goes between them.
    const auto at = std::lower_bound(heights.begin(), heights.end(), height);
    if (at != heights.end() && *at - height <= 0.1f)
        return;
    if (at != heights.begin() && height - *(at - 1) <= 0.1f)
        return;
    heights.insert(at, height);
}

namespace {

constexpr float kVerticalNormalZ = 0.001f;

void addHeightsOf(const Mesh& mesh, std::vector<float>& heights)
{
    const Geometry* geometry = mesh.geometry;
    if (geometry) {
        const std::vector<glm::vec3>& positions = geometry->position.data;
        const std::vector<uint32_t>& indices = geometry->indices.data;
        for (size_t k = 0; k + 2 < indices.size(); k += 3) {
            glm::vec3 corner[3];
            bool inRange = true;
            for (int c = 0; c < 3; ++c) {
                const uint32_t index = indices[k + static_cast<size_t>(c)];
                if (index >= positions.size()) {
                    inRange = false;
                    break;
                }
                // Each mesh applies its own world matrix directly; a child's matrix is not
                // multiplied by its parent's here.
                corner[c] = glm::vec3(mesh.worldMatrix * glm::vec4(positions[index], 1.0f));
            }
            if (!inRange)
                continue;
            // Only the direction of the cross product matters: a wall's normal is nearly
            // horizontal, so its z, once divided by the length, is close to 0.
            const glm::vec3 cross = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
            const float length = glm::length(cross);
            // A degenerate triangle has no direction and is no wall.
            if (!(length > 0.0f) || !(std::abs(cross.z / length) < kVerticalNormalZ))
                continue;
            const float low = std::min({corner[0].z, corner[1].z, corner[2].z});
            const float high = std::max({corner[0].z, corner[1].z, corner[2].z});
            // Steps start at the triangle's own lowest z, not at whole coordinates: from 0.3 to
            // 2.5 they are 0.3, 1.3 and 2.3, so the top is added only when a step lands on it.
            for (float h = low; h <= high; h += 1.0f)
                insertHeight(heights, h);
        }
    }
    for (const Mesh* child : mesh.children)
        if (child)
            addHeightsOf(*child, heights);
}

} // namespace

std::vector<float> verticalFaceHeights(const Mesh& mesh)
{
    std::vector<float> heights;
    addHeightsOf(mesh, heights);
    return heights;
}

} // namespace detect

namespace {

// The outline's points as a ring: the slicer repeats a closed contour's
// first point last, which the cyclic arc finder does not want.
std::vector<glm::dvec2> outlineRing(const std::vector<glm::vec3>& points)
{
    std::vector<glm::dvec2> ring;
    ring.reserve(points.size());
    for (const glm::vec3& p : points)
        ring.emplace_back(p.x, p.y);
    // The comparison is exact and removes a single closing point; a lone point is kept.
    if (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    return ring;
}

} // namespace

namespace detect {

// The sign of the cross product of the two chords, first to middle and middle to end, tells a left
// turn from a right one. A left turn agrees with a counter-clockwise ring. Three points in a line
// count as not left. The ring must not be empty, since indices are taken modulo its size.
bool arcTurnsWithWinding(const std::vector<glm::dvec2>& ring, const ArcSegment& arc, bool clockwise)
{
    const long n = static_cast<long>(ring.size());
    auto at = [&](long i) { return ring[static_cast<size_t>(((i % n) + n) % n)]; };
    const glm::dvec2 first = at(arc.startIndex);
    const glm::dvec2 end = at(arc.endIndex);
    // The middle is taken before wrapping. On a ring of 10 points, an arc from 8 to 12 has its
    // middle at 10, which is point 0; wrapping the end to 2 first would give 5, on the far side of
    // the ring.
    const glm::dvec2 middle = at((static_cast<long>(arc.startIndex) + arc.endIndex) / 2);
    const glm::dvec2 a = middle - first, b = end - middle;
    const bool left = a.x * b.y - a.y * b.x > 0.0;
    return left != clockwise;
}

} // namespace detect

// Searches every outline of every slice for one radius: the smallest among arcs that turn with the
// winding, or, with `largestAgainst`, the largest among those that turn against it. Only radii
// strictly above `lowerLimit` count, and -1 means none was found.
float RoundCornerDetector::detectVerticalFace_3D(const std::vector<Mesh*>& meshes, float lowerLimit,
                                                 bool largestAgainst)
{
    float result = -1.0f;
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        const std::vector<float> heights = detect::verticalFaceHeights(*mesh);
        if (heights.empty())
            continue;
        MeshSlicer slicer;
        slicer.setMesh(mesh);
        slicer.processMesh(heights, glm::vec3(0.0f, 0.0f, 1.0f));
        for (const std::vector<struct Contour>& level : slicer.getSliceContours()) {
            for (const struct Contour& outline : level) {
                const std::vector<glm::dvec2> ring = outlineRing(outline.points);
                if (ring.size() < 3)
                    continue;
                for (const ArcSegment& arc : identifyArcSegments(ring, 0.05f, 100.0f, 20)) {
                    // Equality means the arc is of the unwanted kind: it turns with the winding
                    // while the opposite is sought, or the reverse.
                    if (detect::arcTurnsWithWinding(ring, arc, outline.clockwise) == largestAgainst)
                        continue;
                    // A negative result stands for nothing found yet, so the first radius above
                    // the limit is accepted. Looking for the smallest with limit 1, radii 0.5, 3
                    // and 2 leave -1, then 3, then 2.
                    const bool better = result < 0.0f || (largestAgainst ? arc.radius > result
                                                                         : arc.radius < result);
                    if (better && arc.radius > lowerLimit)
                        result = arc.radius;
                }
            }
        }
    }
    return result;
}
