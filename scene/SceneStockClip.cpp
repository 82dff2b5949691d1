/*
 * Gathers the topmost nodes flagged for the stock boundary and sorts each mesh into inside,
 * outside or straddling. The sorting works in the stock's own space, on a box around the
 * transformed mesh box. Since that box can only be larger than the mesh, doubtful cases end as
 * Straddling. Neither function keeps state between calls.
 */
#include "scene/SceneStockClip.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

std::vector<Mesh*> SceneStockClip::collectStockModelRoots(Scene* scene)
{
    std::vector<Mesh*> roots;
    if (!scene)
        return roots;
    std::unordered_set<Mesh*> seen;
    for (auto& layer : scene->layers)
        for (Mesh* top : layer.second) {
            if (!top)
                continue;
            top->traverse([&](Mesh* node) {
                // A flagged node below a flagged parent is left out. Only the direct parent is
                // looked at, so a flagged node under an unflagged one starts a new root.
                if (node->stockBoundaryEffect &&
                    (!node->parent || !node->parent->stockBoundaryEffect) &&
                    seen.insert(node).second)
                    roots.push_back(node);
            });
        }
    return roots;
}

int SceneStockClip::classifyStockMesh(Mesh* mesh, const StockBoundaryRenderState& state)
{
    if (!mesh || !state.active)
        return Inside;
    const glm::AABB b = mesh->getStockClassificationBounds();
    if (b.isEmpty())
        return Inside;
    glm::AABB local;
    for (const glm::vec3& corner : b.getCorners(glm::vec3(0.0f)))
        local.extend(glm::vec3(state.worldToLocal * glm::vec4(corner, 1.0f)));
    const float e = 0.0001f;
    const glm::vec3& lo = local.min;
    const glm::vec3& hi = local.max;

    if (state.shape == StockBoundaryShape::Box) {
        const glm::vec3& h = state.halfSize;
        for (int a = 0; a < 3; ++a)
            if (hi[a] < -h[a] - e || lo[a] > h[a] + e)
                return Outside;
        for (int a = 0; a < 3; ++a)
            if (lo[a] < -h[a] - e || hi[a] > h[a] + e)
                return Straddling;
        return Inside;
    }

    // A cylinder along local x.
    const float hx = state.halfSize.x;
    const float r = state.radius;
    if (hi.x < -hx - e || lo.x > hx + e)
        return Outside;
    // Distance from the axis to the closest point of a range: 2..5 gives 2, -5..-2 gives 2, and
    // -1..3 gives 0 because it spans the axis.
    auto nearest = [](float low, float high) {
        return low > 0.0f ? low : high < 0.0f ? -high : 0.0f;
    };
    const float dy = nearest(lo.y, hi.y);
    const float dz = nearest(lo.z, hi.z);
    if (dy * dy + dz * dz > (r + e) * (r + e))
        return Outside;
    // Clamped because a radius below e would go negative and turn positive again when squared.
    const float inner = std::max(r - e, 0.0f);
    const float fy = std::max(std::fabs(lo.y), std::fabs(hi.y));
    const float fz = std::max(std::fabs(lo.z), std::fabs(hi.z));
    if (lo.x < -hx - e || hi.x > hx + e || inner * inner < fy * fy + fz * fz)
        return Straddling;
    return Inside;
}
