#include "toolpath/special/OutlineGrouping.h"

#include "toolpath/engine/OutlineContainment.h"

#include "scene/Mesh.h"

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
    for (Mesh* mesh : meshes)
        if (mesh != nullptr)
            mesh->updateBoundingBox();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const auto [relation, ratio] = contain2D(meshes[i], meshes[j]);
            if (relation == -1)
                return {};
            if (relation == 1 && ratio > best[j]) {
                parent[j] = static_cast<int>(i);
                best[j] = ratio;
            } else if (relation == 2 && ratio > best[i]) {
                parent[i] = static_cast<int>(j);
                best[i] = ratio;
            }
        }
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
