// The visible shell: thin members over VisibleShellClassify and
// VisibleShellSkirt.

#include "toolpath/slicing/shell/VisibleShellBuilder.h"

#include "toolpath/slicing/shell/ShellProcessor.h"
#include "toolpath/slicing/shell/VisibleShellClassify.h"
#include "toolpath/slicing/shell/VisibleShellSkirt.h"

#include <glm/geometric.hpp>

#include <cstddef>

// Turns a patch list into the visible shell: the patches are measured and flagged, walls are built
// for the flagged ones, and these are copied out with the walls last. Build keeps that order
// because the flags need the measures and the walls need both; the two lists run parallel to the
// patches. AverageNormalZ and CastRay also serve the classification, which calls back into them
// for its measures and its rays.
std::vector<TriangleData> VisibleShellBuilder::Build(const std::vector<TriangleData>& patches)
{
    std::vector<TriangleData> result;
    if (patches.empty())
        return result;
    const std::vector<VisibleShellClassify::PatchMeasure> measures =
        VisibleShellClassify::measure(patches);
    const std::vector<bool> visible = VisibleShellClassify::visibleFlags(patches, measures);
    TriangleData walls = VisibleShellSkirt::buildWalls(patches, visible, measures,
                                                       VisibleShellClassify::floorHeight(patches));

    result.reserve(patches.size() + 1);
    for (std::size_t i = 0; i < patches.size(); ++i)
        if (visible[i])
            result.push_back(patches[i]);
    if (!walls.vertices.empty()) {
        glm::vec3 sum(0.0f);
        for (const glm::vec3& v : walls.vertices)
            sum += v;
        walls.centroid = sum / float(walls.vertices.size());
        result.push_back(std::move(walls));
    }
    return result;
}

float VisibleShellBuilder::AverageNormalZ(const TriangleData& patch)
{
    glm::vec3 sum(0.0f);
    if (!patch.normals.empty()) {
        for (const glm::vec3& n : patch.normals)
            sum += n;
        const float length = glm::length(sum);
        // Normals that cancel out, such as (0, 0, 1) and (0, 0, -1), sum to zero and fall through
        // to the triangles.
        if (double(length) > 1e-9)
            return sum.z / length;
    }
    const std::size_t count = patch.vertices.size();
    for (std::size_t k = 0; k + 2 < patch.indices.size(); k += 3) {
        const uint32_t a = patch.indices[k], b = patch.indices[k + 1], c = patch.indices[k + 2];
        if (a >= count || b >= count || c >= count)
            continue;
        // The length of the cross product is twice the triangle's area, so large triangles weigh
        // more; its direction follows the winding. (0, 0, 0), (1, 0, 0), (0, 1, 0) gives (0, 0,
        // 1), thus a result of 1; swapping two corners gives -1.
        sum += glm::cross(patch.vertices[b] - patch.vertices[a],
                          patch.vertices[c] - patch.vertices[a]);
    }
    const float length = glm::length(sum);
    if (double(length) < 1e-9)
        return 1.0f;
    return sum.z / length;
}

bool VisibleShellBuilder::CastRay(const glm::vec3& origin, const glm::vec3& direction,
                                  PatchIterator first, PatchIterator last, int32_t& hit)
{
    hit = -1;
    float best = 3.40282347e38f;
    // `hit` counts from `first`, so it equals the patch's list position when the range starts at
    // the list's beginning.
    const int32_t count = int32_t(last - first);
    for (int32_t i = 0; i < count; ++i) {
        const TriangleData& patch = first[i];
        const std::size_t vertexCount = patch.vertices.size();
        for (std::size_t k = 0; k + 2 < patch.indices.size(); k += 3) {
            const uint32_t a = patch.indices[k], b = patch.indices[k + 1], c = patch.indices[k + 2];
            if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
                continue;
            float t = 0.0f;
            // Without the lower bound a ray starting on a surface could report that surface.
            if (ShellProcessor::RayTriangleIntersect(origin, direction, patch.vertices[a],
                                                     patch.vertices[b], patch.vertices[c], t) &&
                t > 1e-5f && t < best) {
                best = t;
                hit = i;
            }
        }
    }
    return hit >= 0;
}
