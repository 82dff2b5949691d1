// Crossing counts and nearest hits over face patches.

#include "toolpath/slicing/shell/ShellRays.h"

#include "toolpath/slicing/shell/ShellProcessor.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Calls `visit(t, facing)` for every triangle of the listed patches the ray
// hits; `facing` tells whether the triangle faces along the ray.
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
            const glm::vec3 &va = patch.vertices[a], &vb = patch.vertices[b],
                            &vc = patch.vertices[c];
            if (ShellProcessor::RayTriangleIntersect(origin, direction, va, vb, vc, t))
                visit(t, glm::dot(direction, glm::cross(vb - va, vc - va)) > 0.0f);
        }
    }
}

} // namespace

namespace ShellRays {

int countCrossings(const glm::vec3& origin, const glm::vec3& direction,
                   const std::vector<TriangleData>& patches,
                   const std::vector<int32_t>& patchPositions)
{
    // A ray through an edge (or a corner) hits every triangle that meets
    // there. Where they face the same way along the ray it passes the
    // surface once, so such hits at one distance count once; where they
    // face opposite ways it only grazes the surface, and both stay.
    std::vector<std::pair<float, bool>> hits;
    forEachHit(origin, direction, patches, patchPositions,
               [&](float t, bool facing) { hits.emplace_back(t, facing); });
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
        return x.second != y.second ? x.second < y.second : x.first < y.first;
    });
    int crossings = 0;
    for (std::size_t k = 0; k < hits.size(); ++k) {
        const bool same =
            k > 0 && hits[k].second == hits[k - 1].second &&
            hits[k].first - hits[k - 1].first <= 1e-5f * std::max(1.0f, std::fabs(hits[k].first));
        if (!same)
            ++crossings;
    }
    return crossings;
}

bool nearestHit(const glm::vec3& origin, const glm::vec3& direction,
                const std::vector<TriangleData>& patches,
                const std::vector<int32_t>& patchPositions, float maxT, float& t)
{
    float best = 3.4028235e38f;
    bool found = false;
    forEachHit(origin, direction, patches, patchPositions, [&](float hit, bool) {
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
