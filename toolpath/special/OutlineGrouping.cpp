#include "toolpath/special/OutlineGrouping.h"

#include "toolpath/engine/OutlineContainment.h"

#include "scene/Mesh.h"

#include <algorithm>

namespace SpecialPaths {

std::pair<int, float> contain2D(Mesh* first, Mesh* second)
{
    return MeshContours::outlineContainmentOfTested(first, second);
}

std::vector<int> computeInsideOrNot(const std::vector<Mesh*>& meshes)
{
    const size_t n = meshes.size();
    std::vector<int> parent(n, -1);
    std::vector<float> best(n, 0.0f);
    // Every box made current once: nothing moves while the pairs are tested.
    std::vector<glm::AABB> boxes(n);
    std::vector<size_t> byLeft;
    for (size_t i = 0; i < n; ++i) {
        if (meshes[i] != nullptr)
            meshes[i]->updateBoundingBox();
        if (!MeshContours::isOutlineMesh(meshes[i]))
            continue; // holds nothing and lies in nothing
        boxes[i] = meshes[i]->getWorldBounds();
        if (!boxes[i].isEmpty())
            byLeft.push_back(i);
    }
    // Outlines whose boxes are apart in X or Y are never tested: they hold
    // nothing of each other. The rest are swept by their left edges.
    std::stable_sort(byLeft.begin(), byLeft.end(),
                     [&](size_t a, size_t b) { return boxes[a].min.x < boxes[b].min.x; });
    // The tightest container wins; of equal ratios the lowest index, as
    // testing every pair in index order would find first.
    const auto offer = [&](size_t inner, size_t outer, float ratio) {
        if (ratio > best[inner] || (ratio == best[inner] && parent[inner] >= 0 &&
                                    static_cast<int>(outer) < parent[inner])) {
            parent[inner] = static_cast<int>(outer);
            best[inner] = ratio;
        }
    };
    std::vector<size_t> open;
    for (const size_t k : byLeft) {
        const float left = boxes[k].min.x;
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [&](size_t o) { return boxes[o].max.x < left; }),
                   open.end());
        for (const size_t o : open) {
            if (boxes[o].min.y > boxes[k].max.y || boxes[k].min.y > boxes[o].max.y)
                continue;
            const size_t i = std::min(o, k);
            const size_t j = std::max(o, k);
            const auto [relation, ratio] = contain2D(meshes[i], meshes[j]);
            if (relation == -1)
                return {};
            if (relation == 1)
                offer(j, i, ratio);
            else if (relation == 2)
                offer(i, j, ratio);
        }
        open.push_back(k);
    }
    return parent;
}

std::vector<std::vector<Mesh*>> groupMeshesForOffset(const std::vector<Mesh*>& meshes)
{
    const std::vector<int> parent = computeInsideOrNot(meshes);
    if (parent.empty())
        return {};
    const size_t n = meshes.size();
    std::vector<std::vector<size_t>> children(n);
    for (size_t i = 0; i < n; ++i)
        if (parent[i] >= 0)
            children[static_cast<size_t>(parent[i])].push_back(i);

    auto ancestors = [&](size_t k) {
        int count = 0;
        // A tightest container is always larger, so the chain ends; the
        // bound guards against a cycle of equal outlines all the same.
        for (int p = parent[k]; p >= 0 && count <= static_cast<int>(n); p = parent[p])
            ++count;
        return count;
    };

    std::vector<std::vector<Mesh*>> groups;
    std::vector<bool> visited(n, false);
    for (size_t b = 0; b < n; ++b) {
        if (visited[b])
            continue;
        visited[b] = true;
        if (parent[b] < 0) {
            if (children[b].empty())
                groups.push_back({meshes[b]});
            continue;
        }
        const size_t p = static_cast<size_t>(parent[b]);
        if (ancestors(p) % 2 == 0) {
            std::vector<Mesh*> group{meshes[p]};
            for (size_t c : children[p]) {
                group.push_back(meshes[c]);
                visited[c] = true;
            }
            groups.push_back(std::move(group));
        } else if (children[b].empty()) {
            groups.push_back({meshes[b]});
        }
    }
    return groups;
}

} // namespace SpecialPaths
