// Crossing counts and nearest hits over face patches.

#include "toolpath/slicing/shell/ShellRays.h"

#include "toolpath/slicing/shell/ShellProcessor.h"

#include <cstddef>

namespace {

// Calls `visit(t)` for every triangle of the listed patches the ray hits.
template <typename Visit>
void forEachHit(const glm::vec3& origin, const glm::vec3& direction,
                const std::vector<TriangleData>& patches,
                const std::vector<int32_t>& patchPositions, Visit&& visit)
{
    for (const int32_t position : patchPositions) {
        if (position < 0 || std::size_t(position) >= patches.size())
            continue;
        const TriangleData& patch = patches[std::size_t(position)];
        const std::size_t count = patch.vertices.size();
        for (std::size_t k = 0; k + 2 < patch.indices.size(); k += 3) {
            const uint32_t a = patch.indices[k], b = patch.indices[k + 1], c = patch.indices[k + 2];
            if (a >= count || b >= count || c >= count)
                continue;
            float t = 0.0f;
            if (ShellProcessor::RayTriangleIntersect(origin, direction, patch.vertices[a],
                                                     patch.vertices[b], patch.vertices[c], t))
                visit(t);
        }
    }
}

} // namespace

namespace ShellRays {

int countCrossings(const glm::vec3& origin, const glm::vec3& direction,
                   const std::vector<TriangleData>& patches,
                   const std::vector<int32_t>& patchPositions)
{
    int crossings = 0;
    forEachHit(origin, direction, patches, patchPositions, [&](float) { ++crossings; });
    return crossings;
}

bool nearestHit(const glm::vec3& origin, const glm::vec3& direction,
                const std::vector<TriangleData>& patches,
                const std::vector<int32_t>& patchPositions, float maxT, float& t)
{
    float best = 3.4028235e38f;
    bool found = false;
    forEachHit(origin, direction, patches, patchPositions, [&](float hit) {
        if (hit <= maxT && hit < best) {
            best = hit;
            found = true;
        }
    });
    if (found)
        t = best;
    return found;
}

} // namespace ShellRays
